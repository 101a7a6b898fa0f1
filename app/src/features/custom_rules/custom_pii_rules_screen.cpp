#include "features/custom_rules/custom_pii_rules_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/providers/app_providers.h"
#include "core/settings/custom_rule_pattern.h"
#include "features/custom_rules/rule_editor_sheet.h"
#include "kit/views/settings_page_frame.h"
#include "kit/views/snack_bar.h"
#include "kit/views/toggle_switch.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

const QString kIntro = QStringLiteral(
    "Custom rules allow you to target specific internal keywords, secret project names, employee tags, or custom "
    "Regex patterns before sending documents to AI models.\n\nAll redactions occur 100% locally on your device in "
    "RAM.");
const QString kInfo = QStringLiteral(
    "Define custom regex rules to strip proprietary tags, internal project codes, or sensitive patterns before "
    "sharing documents with LLMs. All processing runs 100% in local RAM.");

QLabel* tintedIcon(QWidget* parent, IconKind kind, const QColor& color, int box, int icon) {
  auto* l = new QLabel(parent);
  l->setFixedSize(box, box);
  l->setAlignment(Qt::AlignCenter);
  l->setPixmap(appIcon(kind, color, icon).pixmap(icon, icon));
  l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                       .arg(AppColors::withOpacity(color, 0.12).name(QColor::HexArgb))
                       .arg(box / 2));
  return l;
}

}  // namespace

CustomPiiRulesScreen::CustomPiiRulesScreen(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
  setObjectName(QStringLiteral("customPiiRulesScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new SettingsPageFrame(QStringLiteral("Custom PII Rules"), this);
  layout->addWidget(frame_);
  auto* add = new QPushButton(QStringLiteral("+"), this);
  add->setObjectName(QStringLiteral("addRuleAction"));
  add->setToolTip(QStringLiteral("Add Custom Rule"));
  add->setProperty("variant", QStringLiteral("text"));
  add->setStyleSheet(QStringLiteral("font-size: 22px;"));
  connect(add, &QPushButton::clicked, this, [this] { openRuleEditor(); });
  frame_->addAction(add);
  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &CustomPiiRulesScreen::rebuild);
  rebuild();
}

QWidget* CustomPiiRulesScreen::templateChips(QWidget* parent, bool withIcon) {
  auto* host = new QWidget(parent);
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addStretch(1);
  for (const PresetTemplate& t : presetTemplates()) {
    auto* chip = new QPushButton(withIcon ? QStringLiteral("+  ") + t.name : t.name, host);
    chip->setObjectName(QStringLiteral("templateChip"));
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setToolTip(t.description);
    connect(chip, &QPushButton::clicked, this, [this, t] { openRuleEditor(t.name, t.pattern); });
    row->addWidget(chip);
  }
  row->addStretch(1);
  return host;
}

void CustomPiiRulesScreen::rebuild() {
  const QList<CustomPiiRule> rules = scope_.read(sanitizeConfigProvider).value().customRules;
  const AppColors& c = appColors(this);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(12);

  auto heading = [&](const QString& text) {
    auto* l = new QLabel(text, body);
    l->setProperty("textStyle", QStringLiteral("titleMedium"));
    return l;
  };

  if (rules.isEmpty()) {
    column->addSpacing(32);
    column->addWidget(tintedIcon(body, IconKind::shield, c.accent, 88, 44), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("No Custom Rules Configured"), body);
    title->setObjectName(QStringLiteral("noRulesTitle"));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* intro = new QLabel(kIntro, body);
    intro->setProperty("textStyle", QStringLiteral("muted"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* add = new QPushButton(QStringLiteral("Add Custom Rule"), body);
    add->setObjectName(QStringLiteral("addCustomRuleButton"));
    add->setProperty("variant", QStringLiteral("filled"));
    add->setMinimumWidth(220);
    connect(add, &QPushButton::clicked, this, [this] { openRuleEditor(); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* presets = heading(QStringLiteral("Quick Preset Templates"));
    presets->setAlignment(Qt::AlignCenter);
    column->addWidget(presets);
    column->addWidget(templateChips(body, true));
    column->addStretch(1);
    frame_->setBody(body);
    return;
  }

  auto* info = new QFrame(body);
  info->setProperty("card", true);
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(16, 14, 16, 14);
  infoRow->setSpacing(14);
  infoRow->addWidget(tintedIcon(info, IconKind::shield, c.accent, 40, 22), 0, Qt::AlignTop);
  auto* infoTexts = new QVBoxLayout;
  auto* infoTitle = new QLabel(QStringLiteral("On-Device Custom Redaction Rules"), info);
  infoTitle->setProperty("textStyle", QStringLiteral("titleMedium"));
  infoTexts->addWidget(infoTitle);
  auto* infoText = new QLabel(kInfo, info);
  infoText->setProperty("textStyle", QStringLiteral("muted"));
  infoText->setWordWrap(true);
  infoTexts->addWidget(infoText);
  infoRow->addLayout(infoTexts, 1);
  column->addWidget(info);

  auto* countRow = new QHBoxLayout;
  auto* count = heading(QStringLiteral("Defined Rules (%1)").arg(rules.size()));
  count->setObjectName(QStringLiteral("definedRulesHeading"));
  countRow->addWidget(count, 1);
  auto* addRule = new QPushButton(QStringLiteral("+ Add Rule"), body);
  addRule->setObjectName(QStringLiteral("addRuleButton"));
  addRule->setProperty("variant", QStringLiteral("outlined"));
  addRule->setStyleSheet(QStringLiteral("min-height: 0px; padding: 6px 14px;"));
  connect(addRule, &QPushButton::clicked, this, [this] { openRuleEditor(); });
  countRow->addWidget(addRule);
  column->addLayout(countRow);

  for (const CustomPiiRule& rule : rules) {
    auto* card = new QFrame(body);
    card->setObjectName(QStringLiteral("ruleCard"));
    card->setProperty("ruleId", rule.id);
    const QColor outline = rule.enabled ? c.accent : AppColors::withOpacity(c.muted, 0.5);
    card->setStyleSheet(QStringLiteral("QFrame#ruleCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(c.surface.name(), outline.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    auto* toggle = new ToggleSwitch(card);
    toggle->setObjectName(QStringLiteral("ruleSwitch"));
    toggle->setChecked(rule.enabled);
    connect(toggle, &ToggleSwitch::toggled, this, [this, rule] { toggleRule(rule); }, Qt::QueuedConnection);
    row->addWidget(toggle);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(rule.name, card);
    name->setObjectName(QStringLiteral("ruleName"));
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                            .arg((rule.enabled ? c.text : AppColors::withOpacity(c.text, 0.45)).name(QColor::HexArgb)));
    texts->addWidget(name);
    auto* pattern = new QLabel(QStringLiteral("r'%1'").arg(rule.pattern), card);
    pattern->setObjectName(QStringLiteral("rulePattern"));
    pattern->setTextFormat(Qt::PlainText);
    QFont mono = AppTheme::font(TextStyle::code, this);
    mono.setPixelSize(std::max(10, mono.pixelSize() - 1));
    pattern->setFont(mono);
    pattern->setStyleSheet(QStringLiteral("color: %1;")
                               .arg((rule.enabled ? c.accent : AppColors::withOpacity(c.muted, 0.7)).name(QColor::HexArgb)));
    texts->addWidget(pattern);
    row->addLayout(texts, 1);
    auto* edit = new QPushButton(QStringLiteral("Edit"), card);
    edit->setObjectName(QStringLiteral("ruleEdit"));
    edit->setToolTip(QStringLiteral("Edit rule"));
    edit->setProperty("variant", QStringLiteral("text"));
    connect(edit, &QPushButton::clicked, this, [this, rule] { openRuleEditor({}, {}, rule); });
    row->addWidget(edit);
    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("ruleDelete"));
    remove->setToolTip(QStringLiteral("Delete rule"));
    remove->setIcon(appIcon(IconKind::close, c.muted, 18));
    connect(remove, &QToolButton::clicked, this, [this, rule] { deleteRule(rule); }, Qt::QueuedConnection);
    row->addWidget(remove);
    column->addWidget(card);
  }

  column->addSpacing(12);
  column->addWidget(heading(QStringLiteral("Quick Preset Templates")));
  column->addWidget(templateChips(body, true));
  column->addStretch(1);
  frame_->setBody(body);
}

AdaptiveModal* CustomPiiRulesScreen::openRuleEditor(const QString& initialName, const QString& initialPattern,
                                                    std::optional<CustomPiiRule> ruleToEdit) {
  AdaptiveModal* modal = showAdaptiveModal(this, [&](AdaptiveModal* m) {
    return new RuleEditorSheet(m, initialName, initialPattern, ruleToEdit);
  });
  QPointer<CustomPiiRulesScreen> self(this);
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
  SnackBar::show(this, QStringLiteral("Rule \"%1\" %2").arg(rule.name, replaced ? QStringLiteral("updated")
                                                                              : QStringLiteral("added")));
}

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
      rebuild();  // the switch goes back to off
      return;
    }
  }
  config.set(next);
}

void CustomPiiRulesScreen::deleteRule(const CustomPiiRule& rule) {
  auto& config = scope_.read(sanitizeConfigProvider);
  QList<CustomPiiRule> rules;
  for (const CustomPiiRule& r : config.value().customRules) {
    if (r.id != rule.id) rules.append(r);
  }
  config.update([&](const SanitizeConfig& c) { return c.copyWith({.customRules = rules}); });
  SnackBar::show(this, QStringLiteral("Rule \"%1\" deleted").arg(rule.name));
}

// Colours come from the window's theme, known only once the page is in it.
void CustomPiiRulesScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownThemed_) {
    shownThemed_ = true;
    rebuild();
  }
}

void CustomPiiRulesScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && shownThemed_) rebuild();
}

}  // namespace pellorin
