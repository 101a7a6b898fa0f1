/*
 * Builds the two option cards of the inspector's result page. TogglesCard keeps its own copy of
 * the configuration, set through setConfig, and redraws every row from it in sync. A switch click
 * becomes a Changes patch applied to that copy and is emitted as optionsChanged; the copy itself
 * changes only on the next setConfig. Rows for custom rules are made per rule id on demand and
 * dropped when their rule is gone. ProfileSelector shows one checkable chip per profile plus an
 * inert custom chip. It reports taps through profileSelected and checks chips only from matchOf of
 * the configuration.
 */
#include "features/inspector/options_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/settings/custom_rule_pattern.h"
#include "kit/views/themed_widgets.h"
#include "shared/models/pattern_catalog.h"
#include "kit/l10n/app_localizations.h"
#include "kit/routes.h"
#include "kit/theme/app_colors.h"
#include "kit/views/snack_bar.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {
namespace {

using Changes = SanitizeConfig::Changes;

QString sectionTitle(const QString& text) { return text.toUpper(); }

}  // namespace

TogglesCard::TogglesCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("togglesCard"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* frame = card(QStringLiteral("togglesFrame"), 16, this);
  outer->addWidget(frame);
  auto* col = static_cast<QVBoxLayout*>(frame->layout());
  col->addWidget(styledLabel(l10n().togglesTitle(), "titleMedium", frame));
  rows_ = new QVBoxLayout;
  rows_->setSpacing(4);
  col->addLayout(rows_);

  // Captions go into rows_, the same column as the switch rows, so they sit between the rows in
  // build order.
  auto section = [&](const QString& text) {
    auto* label = styledLabel(sectionTitle(text), "caption", this);
    label->setContentsMargins(0, 10, 0, 2);
    rows_->addWidget(label);
  };
  // Turns a pointer to a member of Changes into a Change. Given the switch's new state, it returns
  // a patch with just that member set. For example, field(&Changes::wrapXml)(cfg, true) yields
  // Changes with wrapXml set to true, which switched passes to copyWith.
  auto field = [](auto member) {
    return [member](const SanitizeConfig&, bool on) {
      Changes changes;
      changes.*member = on;
      return changes;
    };
  };
  // Fixed rows have no rule name; switched uses the name only in the clash message.
  const auto noRule = [] { return QString(); };

  section(l10n().togglesPrivacySection());
  scrubPii_ = addRow(rows_, QStringLiteral("scrubPiiSwitch"), int(IconKind::shieldCheckFine), l10n().togglesScrubPii(), 0,
                     nullptr, field(&Changes::scrubPii), noRule);
  scrubPii_.subtitle->setText(l10n().togglesScrubPiiSubtitle());

  // The tile is a button with its own layout, so the whole area is clickable while the texts live
  // in child labels.
  library_ = new QPushButton(this);
  library_->setObjectName(QStringLiteral("patternLibraryTile"));
  library_->setCursor(Qt::PointingHandCursor);
  library_->setAccessibleName(l10n().togglesPatternLibrary());
  {
    auto* h = new QHBoxLayout(library_);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(10);
    libraryGlyph_ = new QLabel(library_);
    libraryGlyph_->setFixedSize(18, 18);
    h->addWidget(libraryGlyph_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    auto* title = styledLabel(l10n().togglesPatternLibrary(), "label", library_);
    title->setStyleSheet(QStringLiteral("font-size: 13px;"));
    titleRow->addWidget(title);
    // Starts empty; sync fills in the enabled/total count.
    libraryCount_ = styledLabel(QString(), "", library_);
    libraryCount_->setObjectName(QStringLiteral("patternLibraryCount"));
    // Styled before it is first laid out: a badge styled later comes out a
    // pixel taller.
    restyleLibrary();
    titleRow->addWidget(libraryCount_);
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* sub = styledLabel(l10n().togglesPatternLibrarySubtitle(),
                            "bodySmall", library_);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    h->addLayout(texts, 1);
    // Its pixmap is set in sync, with the current theme's muted colour.
    libraryChevron_ = new QLabel(library_);
    libraryChevron_->setFixedSize(18, 18);
    h->addWidget(libraryChevron_, 0, Qt::AlignVCenter);
  }
  connect(library_, &QPushButton::clicked, this, [this] { Q_EMIT openRoute(routes::kPatternLibrary); });
  rows_->addWidget(library_);

  // The deep scan row is always built; sync hides it when deep scan is not available.
  deepScan_ = addRow(rows_, QStringLiteral("deepScanSwitch"), int(IconKind::boltFine), l10n().togglesDeepScan(),
                     0, nullptr, field(&Changes::deepScan), noRule);
  deepScan_.subtitle->setText(l10n().togglesDeepScanSubtitle());
  pseudonymize_ = addRow(rows_, QStringLiteral("pseudonymizeSwitch"), int(IconKind::eye),
                         l10n().togglesPseudonymize(), 0, nullptr, field(&Changes::pseudonymize), noRule);
  pseudonymize_.subtitle->setText(l10n().togglesPseudonymizeSubtitle());
  useCustomPii_ = addRow(rows_, QStringLiteral("useCustomPiiSwitch"), int(IconKind::code),
                         l10n().togglesCustomPii(), 0, editButton(QStringLiteral("customRulesEdit")),
                         field(&Changes::useCustomPii), noRule);
  // The rules' own rows, made as rules appear (ruleRow) and kept by id.
  ruleRows_ = new QVBoxLayout;
  // Placed right after the custom PII row, so the rule rows appear under it, indented by 24.
  ruleRows_->setSpacing(4);
  rows_->addLayout(ruleRows_);

  section(l10n().togglesFormattingSection());
  stripHeadersFooters_ = addRow(rows_, QStringLiteral("stripHeadersFootersSwitch"), int(IconKind::documentFine),
                                l10n().togglesStripHeadersFooters(), 0, nullptr,
                                field(&Changes::stripHeadersFooters), noRule);
  stripHeadersFooters_.subtitle->setText(l10n().togglesStripHeadersFootersSubtitle());
  normalizeLayout_ = addRow(rows_, QStringLiteral("normalizeLayoutSwitch"), int(IconKind::article),
                            l10n().togglesNormalizeLayout(), 0, nullptr, field(&Changes::normalizeLayout),
                            noRule);
  normalizeLayout_.subtitle->setText(l10n().togglesNormalizeLayoutSubtitle());
  wrapXml_ = addRow(rows_, QStringLiteral("wrapXmlSwitch"), int(IconKind::code), l10n().togglesWrapXml(), 0,
                    nullptr, field(&Changes::wrapXml), noRule);
  wrapXml_.subtitle->setText(l10n().togglesWrapXmlSubtitle());
  autoChunk_ = addRow(rows_, QStringLiteral("autoChunkSwitch"), int(IconKind::splitFine),
                      l10n().togglesAutoChunk(), 0, nullptr, field(&Changes::autoChunk), noRule);
  autoChunk_.subtitle->setText(l10n().togglesAutoChunkSubtitle());
}

// Each call makes a new button. ruleRow calls it once per rule, and addRow puts it in the row's
// title line, where it opens the custom rules route.
QToolButton* TogglesCard::editButton(const QString& objectName) {
  auto* edit = iconButton(IconKind::edit, l10n().togglesEditCustomRules(), objectName, this);
  edit->setIconSize(QSize(14, 14));
  connect(edit, &QToolButton::clicked, this, [this] { Q_EMIT openRoute(routes::kCustomPiiRules); });
  return edit;
}

// Builds the glyph, texts and switch of one row, but leaves the glyph pixmap and switch state to
// setRow. `change` maps the switch's new state to a patch. `indent` shifts the row right.
// `ruleName` is evaluated at click time, not at build time.
TogglesCard::SwitchRow TogglesCard::addRow(QVBoxLayout* into, const QString& objectName, int glyph,
                                           const QString& title, int indent, QWidget* trailing, Change change,
                                           std::function<QString()> ruleName) {
  SwitchRow built;
  built.row = new QWidget(this);
  built.row->setObjectName(objectName + QStringLiteral("Row"));
  auto* h = new QHBoxLayout(built.row);
  h->setContentsMargins(indent, 6, 0, 6);
  h->setSpacing(10);
  built.glyphKind = glyph;
  built.glyph = new QLabel(built.row);
  built.glyph->setFixedSize(18, 18);
  h->addWidget(built.glyph, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(4);
  built.title = styledLabel(title, "label", built.row);
  built.title->setStyleSheet(QStringLiteral("font-size: 13px;"));
  titleRow->addWidget(built.title);
  if (trailing) titleRow->addWidget(trailing);
  titleRow->addStretch();
  texts->addLayout(titleRow);
  built.subtitle = styledLabel(QString(), "bodySmall", built.row);
  built.subtitle->setWordWrap(true);
  texts->addWidget(built.subtitle);
  h->addLayout(texts, 1);
  built.toggle = new ToggleSwitch(built.row);
  built.toggle->setObjectName(objectName);
  built.toggle->setAccessibleName(title);
  // clicked, not toggled: sync() setting the switch must not report again.
  connect(built.toggle, &QAbstractButton::clicked, this,
          [this, change = std::move(change), ruleName = std::move(ruleName)](bool on) {
            // ruleName() is called here, on each click, so a rule renamed since its row was made
            // reports its current name.
            switched(change, ruleName(), on);
          });
  h->addWidget(built.toggle, 0, Qt::AlignVCenter);
  into->addWidget(built.row);
  return built;
}

void TogglesCard::switched(const Change& change, const QString& ruleName, bool on) {
  // The patch is applied to the card's copy of the configuration, so next differs from it only in
  // what this switch changes.
  const SanitizeConfig next = config_.copyWith(change(config_, on));
  // Switching rules on joins them again; checked here as saving a rule
  // checks it, or every later run would fail on the joined pattern.
  if (on && !joinedCustomPatternError(config_)) {
    // The clash check runs only when switching on and when the current joined pattern has no
    // error. If the current configuration already fails, the change goes through unchecked.
    if (const auto clash = customRuleClashMessage(next, ruleName)) {
      SnackBar::show(this, *clash);
      sync();  // the switch goes back to off
      return;
    }
  }
  // config_ is not updated here; the rows keep showing the old state until setConfig brings the
  // new configuration.
  Q_EMIT optionsChanged(next);
}

TogglesCard::SwitchRow& TogglesCard::ruleRow(const QString& id) {
  auto found = rules_.find(id);
  if (found != rules_.end()) return *found;
  // Looks the id up in config_ at call time. After a rename it gives the current rule; it gives
  // nullptr once the rule is gone, which yields an empty name.
  const auto rule = [this, id]() -> const CustomPiiRule* {
    for (const CustomPiiRule& r : config_.customRules)
      if (r.id == id) return &r;
    return nullptr;
  };
  SwitchRow built = addRow(
      ruleRows_, QStringLiteral("customRuleSwitch_") + id, int(IconKind::code), QString(), 24,
      editButton(QStringLiteral("customRuleEdit_") + id),
      [id](const SanitizeConfig& current, bool on) {
        QList<CustomPiiRule> next = current.customRules;
        for (CustomPiiRule& r : next)
          if (r.id == id) r = r.copyWith(on);
        return Changes{.customRules = next};
      },
      [rule] {
        const CustomPiiRule* r = rule();
        return r ? r->name : QString();
      });
  return *rules_.insert(id, built);
}

// The first call always syncs because synced_ starts false. Later calls with an equal
// configuration and the same deep scan flag do nothing.
void TogglesCard::setConfig(const SanitizeConfig& config, bool deepScanAvailable) {
  if (synced_ && config == config_ && deepScanAvailable == deepScanAvailable_) return;
  config_ = config;
  deepScanAvailable_ = deepScanAvailable;
  sync();
}

// Each style sheet is compared before it is set: sync calls this on every configuration, and
// setting a style sheet makes Qt polish the widget again.
void TogglesCard::restyleLibrary() {
  const AppColors& c = appColors(this);
  const QString tile = QStringLiteral("QPushButton#patternLibraryTile { background: transparent; border: none;"
                                      " padding: 0; text-align: left; }"
                                      "QPushButton#patternLibraryTile:hover { background: %1; }")
                           .arg(cssColor(AppColors::withOpacity(c.accent, 0.06)));
  if (library_->styleSheet() != tile) library_->setStyleSheet(tile);
  const QString badge = QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 7px;"
                                       " font-size: 11px; font-weight: 700;")
                            .arg(cssColor(AppColors::withOpacity(c.accent, 0.15)), cssColor(c.accent));
  if (libraryCount_->styleSheet() != badge) libraryCount_->setStyleSheet(badge);
}

void TogglesCard::setRow(const SwitchRow& row, bool value, bool enabled) {
  const AppColors& c = appColors(this);
  // The glyph is drawn in the accent colour when enabled and in the muted colour when disabled. It
  // is redrawn on every sync, so it follows the current palette.
  row.glyph->setPixmap(appIconPixmap(static_cast<IconKind>(row.glyphKind), enabled ? c.accent : c.muted, 18));
  row.toggle->setChecked(value);
  row.toggle->setEnabled(enabled);
}

void TogglesCard::sync() {
  // first marks the one sync that also fixes the library tile's minimum height.
  const bool first = !synced_;
  synced_ = true;
  const AppColors& c = appColors(this);
  const SanitizeConfig& cfg = config_;
  const bool scrub = cfg.scrubPii;

  setRow(scrubPii_, cfg.scrubPii, true);

  // The pattern library entry: enabled / total detectors switched by a bit.
  int total = 0, enabled = 0;
  // Counts only catalog entries of kind maskBit that carry a bit. For example, with 5 such entries
  // and 3 of their bits set in piiMask, the badge shows togglesPatternLibraryCount(3, 5).
  for (const PatternCatalogEntry& e : patternCatalog()) {
    if (e.kind != PatternEntryKind::maskBit || !e.bit) continue;
    ++total;
    if (cfg.piiMask & *e.bit) ++enabled;
  }
  // The library tile and the PII-dependent rows below follow scrubPii; the formatting rows stay
  // enabled either way.
  library_->setEnabled(scrub);
  restyleLibrary();
  libraryCount_->setText(l10n().togglesPatternLibraryCount(enabled, total));
  libraryChevron_->setPixmap(appIconPixmap(IconKind::chevronRight, c.muted, 18));
  // A button does not take its layout's size; give it the height its
  // wrapped texts need.
  if (first) library_->setMinimumHeight(std::max(54, library_->layout()->sizeHint().height() + 6));

  // A hidden row is still set, so its state is right if deep scan becomes available.
  deepScan_.row->setVisible(deepScanAvailable_);
  setRow(deepScan_, cfg.deepScan, scrub);
  setRow(pseudonymize_, cfg.pseudonymize, scrub);

  QString customSubtitle = l10n().togglesCustomPiiNone();
  if (!cfg.customRules.isEmpty()) {
    // For example, with 3 rules of which 2 are enabled, the subtitle is togglesCustomPiiActive(2,
    // 3).
    const auto on = std::count_if(cfg.customRules.cbegin(), cfg.customRules.cend(),
                                  [](const CustomPiiRule& r) { return r.enabled; });
    customSubtitle = l10n().togglesCustomPiiActive(on, cfg.customRules.size());
  }
  useCustomPii_.subtitle->setText(customSubtitle);
  setRow(useCustomPii_, cfg.useCustomPii, scrub);

  // The rules' rows in list order; rows of rules gone are dropped (later:
  // the switch being clicked may be among them).
  QSet<QString> kept;
  // Each row is removed and added back at the end, so after the loop the rows stand in the order
  // of customRules, new rows included.
  for (const CustomPiiRule& rule : cfg.customRules) {
    kept.insert(rule.id);
    SwitchRow& row = ruleRow(rule.id);
    row.title->setText(rule.name);
    row.toggle->setAccessibleName(rule.name);
    row.subtitle->setText(l10n().togglesRulePattern(rule.pattern));
    setRow(row, rule.enabled, scrub);
    // Rule rows show only while custom PII is on, though their switches are kept in sync either
    // way.
    row.row->setVisible(cfg.useCustomPii);
    ruleRows_->removeWidget(row.row);
    ruleRows_->addWidget(row.row);
  }
  // erase returns the next entry, so the iterator advances only in the kept branch.
  for (auto it = rules_.begin(); it != rules_.end();) {
    if (kept.contains(it.key())) {
      ++it;
      continue;
    }
    ruleRows_->removeWidget(it->row);
    it->row->hide();
    it->row->deleteLater();
    it = rules_.erase(it);
  }

  // Formatting options do not depend on scrubPii, so these rows are always enabled.
  setRow(stripHeadersFooters_, cfg.stripHeadersFooters, true);
  setRow(normalizeLayout_, cfg.normalizeLayout, true);
  setRow(wrapXml_, cfg.wrapXml, true);
  setRow(autoChunk_, cfg.autoChunk, true);
}

ProfileSelector::ProfileSelector(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("profileSelector"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* frame = card(QStringLiteral("profileFrame"), 16, this);
  outer->addWidget(frame);
  auto* col = static_cast<QVBoxLayout*>(frame->layout());
  col->addWidget(styledLabel(l10n().profileTitle(), "titleMedium", frame));
  col->addWidget(styledLabel(l10n().profileSubtitle(), "bodySmall", frame));
  const AppColors& c = appColors(parent);
  QList<QWidget*> chips;
  // Indexed by int(profile), so this assumes each profile in kAllProfiles has the value 0 to 3 in
  // this order.
  const IconKind glyphs[] = {IconKind::shieldCheckFine, IconKind::gavel, IconKind::terminal, IconKind::globe};
  for (SanitizationProfile profile : kAllProfiles) {
    auto* chip = variantButton(profileDisplayName(profile), "chip",
                               QStringLiteral("profileChip_") + name(profile), frame);
    chip->setCheckable(true);
    chip->setToolTip(profileDescription(profile, false));
    chip->setIcon(appIcon(glyphs[int(profile)], c.text, 14));
    // A chip reports every tap, also when already selected; its checked
    // state only follows the configuration.
    connect(chip, &QPushButton::clicked, this, [this, chip, profile] {
      // A checkable button flips its checked state before clicked is emitted. Flipping it back
      // here leaves the chip as it was until setConfig sets it.
      chip->setChecked(!chip->isChecked());
      Q_EMIT profileSelected(profile);
    });
    // profileChips_[i] belongs to kAllProfiles[i]; setConfig relies on that index match.
    profileChips_ << chip;
    chips << chip;
  }
  auto* custom = variantButton(l10n().profileCustom(), "chip", QStringLiteral("profileChip_custom"), frame);
  custom->setCheckable(true);
  custom->setChecked(true);
  custom->setToolTip(l10n().profileCustomTooltip());
  custom->setIcon(appIcon(IconKind::settingsFine, c.text, 14));
  // The custom chip takes no clicks or focus. It only shows, checked, that the configuration
  // matches no profile.
  custom->setAttribute(Qt::WA_TransparentForMouseEvents);
  custom->setFocusPolicy(Qt::NoFocus);
  customChip_ = custom;
  chips << custom;
  chips_ = wrapRow(chips, 6, frame);
  col->addWidget(chips_);
}

void ProfileSelector::setConfig(const SanitizeConfig& config, bool findsNames) {
  // Descriptions depend on findsNames, so the tooltips are refreshed on each configuration.
  for (int i = 0; i < profileChips_.size(); ++i)
    profileChips_[i]->setToolTip(profileDescription(kAllProfiles[i], findsNames));
  // If matchOf returns the profile with value 2, only chip 2 is checked and the custom chip hides.
  // If nothing matches, every profile chip is unchecked and the custom chip shows.
  const std::optional<SanitizationProfile> match = matchOf(config);
  for (int i = 0; i < profileChips_.size(); ++i)
    profileChips_[i]->setChecked(match && int(*match) == i);
  customChip_->setVisible(!match);
}

}  // namespace pellorin
