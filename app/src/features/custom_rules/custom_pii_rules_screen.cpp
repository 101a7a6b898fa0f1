/*
 * Builds the custom PII rules page inside a SettingsPageFrame: an empty view (icon, intro, add
 * button, preset chips) and a list view (info card, count heading, rule cards, preset chips) share
 * one body. sync() reads customRules from sanitizeConfigProvider on each changed signal, on show
 * and on palette change, shows one of the two views, tints the icons and keeps the rule cards
 * matched by rule id. Edits come from the editor modal's answer into saveRule, or from card
 * signals into toggleRule and deleteRule; each writes a new config, whose changed signal brings
 * the page back into sync. Saving, and switching a rule on, refuse a rule list whose joined
 * patterns clash, showing the message instead.
 */
#include "features/custom_rules/custom_pii_rules_screen.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/providers/app_providers.h"
#include "core/settings/custom_rule_pattern.h"
#include "features/custom_rules/rule_card.h"
#include "features/custom_rules/rule_editor_sheet.h"
#include "kit/views/settings_page_frame.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

// Fixes the label's size first: tint reads its width to round the background into a circle.
QLabel* tintedIcon(QWidget* parent, int box) {
  auto* l = new QLabel(parent);
  l->setFixedSize(box, box);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// Colours follow the window's theme, so they are set again on every sync.
void tint(QLabel* l, IconKind kind, const QColor& color, int icon) {
  // The radius is half the box, e.g. 88 gives 44 and a round badge; the background is the icon
  // colour at 12% opacity.
  const int box = l->width();
  l->setPixmap(appIcon(kind, color, icon).pixmap(icon, icon));
  l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                       .arg(AppColors::withOpacity(color, 0.12).name(QColor::HexArgb))
                       .arg(box / 2));
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setProperty("textStyle", QStringLiteral("titleMedium"));
  return l;
}

QVBoxLayout* pageColumn(QWidget* view) {
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(12);
  return column;
}

}  // namespace

CustomPiiRulesScreen::CustomPiiRulesScreen(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
  setObjectName(QStringLiteral("customPiiRulesScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new SettingsPageFrame(l10n().customRulesTitle(), this);
  layout->addWidget(frame_);
  // A compact "+" action in the frame's bar; like the other add buttons it opens an empty editor.
  auto* add = new QPushButton(QStringLiteral("+"), this);
  add->setObjectName(QStringLiteral("addRuleAction"));
  add->setToolTip(l10n().customRulesAddCustomRule());
  add->setProperty("variant", QStringLiteral("text"));
  add->setStyleSheet(QStringLiteral("font-size: 22px;"));
  connect(add, &QPushButton::clicked, this, [this] { openRuleEditor(); });
  frame_->addAction(add);

  // The two views share the body; sync shows the one the rules call for.
  auto* body = new QWidget;
  auto* views = new QVBoxLayout(body);
  views->setContentsMargins(0, 0, 0, 0);
  views->setSpacing(0);
  emptyView_ = buildEmptyView(body);
  listView_ = buildListView(body);
  views->addWidget(emptyView_);
  views->addWidget(listView_);
  views->addStretch(1);
  frame_->setBody(body);

  // The page follows every config change, including those made from other pages.
  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &CustomPiiRulesScreen::sync);
  sync();
}

QWidget* CustomPiiRulesScreen::templateChips(QWidget* parent) {
  auto* host = new QWidget(parent);
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addStretch(1);
  // Each chip captures its template by value and opens the editor prefilled with that name and
  // pattern.
  for (const PresetTemplate& t : presetTemplates()) {
    auto* chip = new QPushButton(QStringLiteral("+  ") + t.name, host);
    chip->setObjectName(QStringLiteral("templateChip"));
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setToolTip(t.description);
    connect(chip, &QPushButton::clicked, this, [this, t] { openRuleEditor(t.name, t.pattern); });
    row->addWidget(chip);
  }
  row->addStretch(1);
  return host;
}

QWidget* CustomPiiRulesScreen::buildEmptyView(QWidget* parent) {
  auto* view = new QWidget(parent);
  auto* column = pageColumn(view);
  column->addSpacing(32);
  emptyIcon_ = tintedIcon(view, 88);
  column->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
  auto* title = new QLabel(l10n().customRulesEmptyTitle(), view);
  title->setObjectName(QStringLiteral("noRulesTitle"));
  title->setProperty("textStyle", QStringLiteral("headlineSmall"));
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* intro = new QLabel(l10n().customRulesEmptyIntro(), view);
  intro->setProperty("textStyle", QStringLiteral("muted"));
  intro->setAlignment(Qt::AlignCenter);
  intro->setWordWrap(true);
  column->addWidget(intro);
  auto* add = new QPushButton(l10n().customRulesAddCustomRule(), view);
  add->setObjectName(QStringLiteral("addCustomRuleButton"));
  add->setProperty("variant", QStringLiteral("filled"));
  add->setMinimumWidth(220);
  connect(add, &QPushButton::clicked, this, [this] { openRuleEditor(); });
  column->addWidget(add, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  auto* presets = heading(l10n().customRulesPresetTemplates(), view);
  presets->setAlignment(Qt::AlignCenter);
  column->addWidget(presets);
  column->addWidget(templateChips(view));
  return view;
}

QWidget* CustomPiiRulesScreen::buildListView(QWidget* parent) {
  auto* view = new QWidget(parent);
  auto* column = pageColumn(view);
  auto* info = new QFrame(view);
  info->setProperty("card", true);
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(16, 14, 16, 14);
  infoRow->setSpacing(14);
  infoIcon_ = tintedIcon(info, 40);
  infoRow->addWidget(infoIcon_, 0, Qt::AlignTop);
  auto* infoTexts = new QVBoxLayout;
  auto* infoTitle = new QLabel(l10n().customRulesInfoTitle(), info);
  infoTitle->setProperty("textStyle", QStringLiteral("titleMedium"));
  infoTexts->addWidget(infoTitle);
  auto* infoText = new QLabel(l10n().customRulesInfoText(), info);
  infoText->setProperty("textStyle", QStringLiteral("muted"));
  infoText->setWordWrap(true);
  infoTexts->addWidget(infoText);
  infoRow->addLayout(infoTexts, 1);
  column->addWidget(info);

  auto* countRow = new QHBoxLayout;
  count_ = heading(QString(), view);
  count_->setObjectName(QStringLiteral("definedRulesHeading"));
  countRow->addWidget(count_, 1);
  auto* addRule = new QPushButton(l10n().customRulesAddRuleCompact(), view);
  addRule->setObjectName(QStringLiteral("addRuleButton"));
  addRule->setProperty("variant", QStringLiteral("outlined"));
  addRule->setStyleSheet(QStringLiteral("min-height: 0px; padding: 6px 14px;"));
  connect(addRule, &QPushButton::clicked, this, [this] { openRuleEditor(); });
  countRow->addWidget(addRule);
  column->addLayout(countRow);

  // cardColumn_ holds only the rule cards, in the order of the rules, between the count row and
  // the presets.
  cardColumn_ = new QVBoxLayout;
  cardColumn_->setContentsMargins(0, 0, 0, 0);
  cardColumn_->setSpacing(12);
  column->addLayout(cardColumn_);

  column->addSpacing(12);
  column->addWidget(heading(l10n().customRulesPresetTemplates(), view));
  column->addWidget(templateChips(view));
  return view;
}

void CustomPiiRulesScreen::sync() {
  // Works on a copy of the rule list; an empty list shows the empty view and hides the list.
  const QList<CustomPiiRule> rules = scope_.read(sanitizeConfigProvider).value().customRules;
  const AppColors& c = appColors(this);
  emptyView_->setVisible(rules.isEmpty());
  listView_->setVisible(!rules.isEmpty());
  tint(emptyIcon_, IconKind::shield, c.accent, 44);
  tint(infoIcon_, IconKind::shield, c.accent, 22);
  count_->setText(l10n().customRulesDefinedCount(static_cast<int>(rules.size())));
  syncCards(rules);
}

// Every current card starts as spare; each rule claims the spare card with its id or gets a new
// one, and the cards left over are deleted. Example: cards [A, B, C] and rules [C, A] give C at 0,
// A at 1 and B deleted.
void CustomPiiRulesScreen::syncCards(const QList<CustomPiiRule>& rules) {
  QList<RuleCard*> spare = cards_;
  QList<RuleCard*> shown;
  for (const CustomPiiRule& rule : rules) {
    const auto it = std::ranges::find_if(spare, [&](RuleCard* card) { return card->rule().id == rule.id; });
    RuleCard* card = nullptr;
    if (it != spare.end()) {
      card = *it;
      spare.erase(it);
    } else {
      card = new RuleCard(listView_);
      connect(card, &RuleCard::toggleRequested, this, &CustomPiiRulesScreen::toggleRule);
      // Editing opens the editor on the rule itself, with no preset name or pattern.
      connect(card, &RuleCard::editRequested, this, [this](const CustomPiiRule& r) { openRuleEditor({}, {}, r); });
      connect(card, &RuleCard::deleteRequested, this, &CustomPiiRulesScreen::deleteRule);
    }
    card->setRule(rule);
    // Inserting a card where it already stands leaves it there.
    cardColumn_->insertWidget(static_cast<int>(shown.size()), card);
    shown.append(card);
  }
  // A card can go in the middle of its own delete button's click.
  for (RuleCard* card : spare) {
    cardColumn_->removeWidget(card);
    card->hide();
    card->deleteLater();
  }
  cards_ = shown;
}

AdaptiveModal* CustomPiiRulesScreen::openRuleEditor(const QString& initialName, const QString& initialPattern,
                                                    std::optional<CustomPiiRule> ruleToEdit) {
  // others holds every rule but the one being edited, so the sheet can compare the new rule with
  // the rest.
  QList<CustomPiiRule> others;
  for (const CustomPiiRule& r : scope_.read(sanitizeConfigProvider).value().customRules) {
    if (!ruleToEdit || r.id != ruleToEdit->id) others.append(r);
  }
  AdaptiveModal* modal = showAdaptiveModal(this, [&](AdaptiveModal* m) {
    // A long form that scrolls inside: the full card, not its scroll area's
    // few-line size hint.
    m->setFitContent(false);
    return new RuleEditorSheet(m, initialName, initialPattern, ruleToEdit, others);
  });
  QPointer<CustomPiiRulesScreen> self(this);
  // The QPointer drops an answer that arrives after the page is gone, and an answer that is not a
  // CustomPiiRule is ignored.
  connect(modal, &AdaptiveModal::answered, this, [self](const QVariant& answer) {
    if (!self || !answer.canConvert<CustomPiiRule>()) return;
    self->saveRule(answer.value<CustomPiiRule>());
  });
  return modal;
}

void CustomPiiRulesScreen::saveRule(const CustomPiiRule& rule) {
  auto& config = scope_.read(sanitizeConfigProvider);
  QList<CustomPiiRule> rules = config.value().customRules;
  bool replaced = false;
  // A rule whose id is already present is replaced where it stands; otherwise it is appended at
  // the end.
  for (CustomPiiRule& r : rules) {
    if (r.id == rule.id) {
      r = rule;
      replaced = true;
      break;
    }
  }
  if (!replaced) rules.append(rule);
  // Rules that compile one by one can still clash once joined (two groups
  // of one name); the engine would then refuse every sanitize call.
  const SanitizeConfig next = config.value().copyWith({.useCustomPii = true, .customRules = rules});
  if (const auto clash = customRuleClashMessage(next, rule.name)) {
    SnackBar::show(this, *clash);
    return;
  }
  config.set(next);
  SnackBar::show(this, replaced ? l10n().customRulesRuleUpdated(rule.name) : l10n().customRulesRuleAdded(rule.name));
}

// Flips enabled on the rule with the given id; switchedOn records whether it is now on.
// useCustomPii is set to true in either direction.
void CustomPiiRulesScreen::toggleRule(const CustomPiiRule& rule) {
  auto& config = scope_.read(sanitizeConfigProvider);
  QList<CustomPiiRule> rules = config.value().customRules;
  bool switchedOn = false;
  for (CustomPiiRule& r : rules) {
    if (r.id != rule.id) continue;
    r = r.copyWith(!r.enabled);
    switchedOn = r.enabled;
  }
  const SanitizeConfig next = config.value().copyWith({.useCustomPii = true, .customRules = rules});
  // Switching a rule back on joins it with the others again, as saving does.
  // Rules that clash already are not this rule's doing (the inspector's
  // switch judges the same way).
  if (switchedOn && !joinedCustomPatternError(config.value())) {
    if (const auto clash = customRuleClashMessage(next, rule.name)) {
      SnackBar::show(this, *clash);
      sync();  // the switch goes back to off
      return;
    }
  }
  config.set(next);
}

// Deleting needs no clash check, and useCustomPii is left as it was.
void CustomPiiRulesScreen::deleteRule(const CustomPiiRule& rule) {
  auto& config = scope_.read(sanitizeConfigProvider);
  QList<CustomPiiRule> rules;
  for (const CustomPiiRule& r : config.value().customRules) {
    if (r.id != rule.id) rules.append(r);
  }
  config.update([&](const SanitizeConfig& c) { return c.copyWith({.customRules = rules}); });
  SnackBar::show(this, l10n().customRulesRuleDeleted(rule.name));
}

// Colours come from the window's theme, known only once the page is in it.
void CustomPiiRulesScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  sync();
}

void CustomPiiRulesScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A palette change runs a full sync so the icon tints follow the new colours.
  if (event->type() == QEvent::PaletteChange) sync();
}

}  // namespace pellorin
