#include "features/inspector/options_cards.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/settings/custom_rule_pattern.h"
#include "features/inspector/inspector_widgets.h"
#include "shared/models/pattern_catalog.h"
#include "shell/routes.h"
#include "shell/theme/app_colors.h"

namespace pellorin {
namespace {

using Changes = SanitizeConfig::Changes;

struct SwitchSpec {
  QString objectName;
  Glyph glyph;
  QString title;
  QString subtitle;
  bool value;
  bool enabled;
  std::function<Changes(bool)> change;
  QString ruleName = {};  // the custom rule the switch turns on, if it is one
};

QString sectionTitle(const char* text) { return QString::fromUtf8(text).toUpper(); }

}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  const bool on = isChecked();
  p.setOpacity(isEnabled() ? 1.0 : 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(on ? AppColors::withOpacity(c.accent, 0.40) : AppColors::withOpacity(c.muted, 0.20));
  p.drawRoundedRect(QRectF(0, 3, 40, 16), 8, 8);
  p.setBrush(on ? c.accent : c.muted);
  p.drawEllipse(QRectF(on ? 19 : 1, 1, 20, 20));
  drawFocusRing(p, *this, c);
}

TogglesCard::TogglesCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("togglesCard"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* frame = card(QStringLiteral("togglesFrame"), 16, this);
  outer->addWidget(frame);
  auto* col = static_cast<QVBoxLayout*>(frame->layout());
  col->addWidget(styledLabel(QStringLiteral("Sanitization Rules"), "titleMedium", frame));
  rows_ = new QVBoxLayout;
  rows_->setSpacing(4);
  col->addLayout(rows_);
}

void TogglesCard::setConfig(const SanitizeConfig& config, bool deepScanAvailable) {
  if (config == config_ && deepScanAvailable == deepScanAvailable_ && rows_->count() > 0) return;
  config_ = config;
  deepScanAvailable_ = deepScanAvailable;
  rebuild();
}

void TogglesCard::rebuild() {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // The switch that was just clicked is among them; it goes once its
      // signal has returned.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  const AppColors& c = appColors(this);
  const SanitizeConfig& cfg = config_;
  const bool scrub = cfg.scrubPii;

  auto section = [&](const char* text) {
    auto* label = styledLabel(sectionTitle(text), "caption", this);
    label->setContentsMargins(0, 10, 0, 2);
    rows_->addWidget(label);
  };
  auto addRow = [&](const SwitchSpec& spec, int indent = 0, QWidget* trailing = nullptr) {
    auto* row = new QWidget(this);
    row->setObjectName(spec.objectName + QStringLiteral("Row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(indent, 6, 0, 6);
    h->setSpacing(10);
    h->addWidget(glyphLabel(spec.glyph, spec.enabled ? c.accent : c.muted, 18, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title = styledLabel(spec.title, "label", row);
    title->setStyleSheet(QStringLiteral("font-size: 13px;"));
    titleRow->addWidget(title);
    if (trailing) titleRow->addWidget(trailing);
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* subtitle = styledLabel(spec.subtitle, "bodySmall", row);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    h->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(row);
    toggle->setObjectName(spec.objectName);
    toggle->setAccessibleName(spec.title);
    toggle->setChecked(spec.value);
    toggle->setEnabled(spec.enabled);
    connect(toggle, &QAbstractButton::toggled, this, [this, change = spec.change, rule = spec.ruleName](bool on) {
      const SanitizeConfig next = config_.copyWith(change(on));
      // Switching rules on joins them again; checked here as saving a rule
      // checks it, or every later run would fail on the joined pattern.
      if (on && !joinedCustomPatternError(config_)) {
        if (const auto clash = customRuleClashMessage(next, rule)) {
          SnackBar::show(this, *clash);
          rebuild();  // the switch goes back to off
          return;
        }
      }
      Q_EMIT optionsChanged(next);
    });
    h->addWidget(toggle, 0, Qt::AlignVCenter);
    rows_->addWidget(row);
    return row;
  };
  auto editButton = [&](const QString& name) {
    auto* edit = iconButton(Glyph::edit, QStringLiteral("Edit custom rules"), name, this);
    edit->setIconSize(QSize(14, 14));
    connect(edit, &QToolButton::clicked, this,
            [this] { Q_EMIT openRoute(routes::kCustomPiiRules); });
    return edit;
  };

  section("Data & Privacy Protection");
  addRow({QStringLiteral("scrubPiiSwitch"), Glyph::shield, QStringLiteral("Scrub PII"),
          QStringLiteral("Redact detected personal & sensitive data with tokens"), cfg.scrubPii, true,
          [](bool on) { return Changes{.scrubPii = on}; }});

  // The pattern library entry: enabled / total detectors switched by a bit.
  int total = 0, enabled = 0;
  for (const PatternCatalogEntry& e : patternCatalog()) {
    if (e.kind != PatternEntryKind::maskBit || !e.bit) continue;
    ++total;
    if (cfg.piiMask & *e.bit) ++enabled;
  }
  auto* library = new QPushButton(this);
  library->setObjectName(QStringLiteral("patternLibraryTile"));
  library->setEnabled(scrub);
  library->setCursor(Qt::PointingHandCursor);
  library->setAccessibleName(QStringLiteral("Pattern Library"));
  library->setStyleSheet(QStringLiteral("QPushButton#patternLibraryTile { background: transparent; border: none;"
                                        " padding: 0; text-align: left; }"
                                        "QPushButton#patternLibraryTile:hover { background: %1; }")
                             .arg(cssColor(AppColors::withOpacity(c.accent, 0.06))));
  {
    auto* h = new QHBoxLayout(library);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(10);
    h->addWidget(glyphLabel(Glyph::search, scrub ? c.accent : c.muted, 18, library), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    auto* title = styledLabel(QStringLiteral("Pattern Library"), "label", library);
    title->setStyleSheet(QStringLiteral("font-size: 13px;"));
    titleRow->addWidget(title);
    auto* badge = styledLabel(QStringLiteral("%1/%2").arg(enabled).arg(total), "", library);
    badge->setObjectName(QStringLiteral("patternLibraryCount"));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 7px;"
                                        " font-size: 11px; font-weight: 700;")
                             .arg(cssColor(AppColors::withOpacity(c.accent, 0.15)), cssColor(c.accent)));
    titleRow->addWidget(badge);
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* sub = styledLabel(QStringLiteral("Detection rules for contact, health, legal, and financial IDs"),
                            "bodySmall", library);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    h->addLayout(texts, 1);
    h->addWidget(glyphLabel(Glyph::chevronRight, c.muted, 18, library), 0, Qt::AlignVCenter);
    // A button does not take its layout's size; give it the height its
    // wrapped texts need.
    library->setMinimumHeight(std::max(54, h->sizeHint().height() + 6));
  }
  if (!scrub) library->setGraphicsEffect(nullptr);
  connect(library, &QPushButton::clicked, this,
          [this] { Q_EMIT openRoute(routes::kPatternLibrary); });
  rows_->addWidget(library);

  if (deepScanAvailable_) {
    addRow({QStringLiteral("deepScanSwitch"), Glyph::bolt, QStringLiteral("AI Deep Scan (Names)"),
            QStringLiteral("On-device AI finds people's names — English only; adds a few seconds"), cfg.deepScan,
            scrub, [](bool on) { return Changes{.deepScan = on}; }});
  }
  addRow({QStringLiteral("pseudonymizeSwitch"), Glyph::eye, QStringLiteral("Reversible Pseudonyms"),
          QStringLiteral("Replace PII with realistic fake values you can map back"), cfg.pseudonymize, scrub,
          [](bool on) { return Changes{.pseudonymize = on}; }});

  QString customSubtitle = QStringLiteral("Tap edit to add custom rules");
  if (!cfg.customRules.isEmpty()) {
    const auto on = std::count_if(cfg.customRules.cbegin(), cfg.customRules.cend(),
                                  [](const CustomPiiRule& r) { return r.enabled; });
    customSubtitle = QStringLiteral("%1/%2 rules active").arg(on).arg(cfg.customRules.size());
  }
  addRow({QStringLiteral("useCustomPiiSwitch"), Glyph::code, QStringLiteral("Custom PII Rules"), customSubtitle,
          cfg.useCustomPii, scrub, [](bool on) { return Changes{.useCustomPii = on}; }},
         0, editButton(QStringLiteral("customRulesEdit")));
  if (cfg.useCustomPii) {
    for (const CustomPiiRule& rule : cfg.customRules) {
      const QString id = rule.id;
      const QList<CustomPiiRule> rules = cfg.customRules;
      addRow({QStringLiteral("customRuleSwitch_") + id, Glyph::code, rule.name,
              QStringLiteral("r'") + rule.pattern + QStringLiteral("'"), rule.enabled, scrub,
              [id, rules](bool on) {
                QList<CustomPiiRule> next = rules;
                for (CustomPiiRule& r : next)
                  if (r.id == id) r = r.copyWith(on);
                return Changes{.customRules = next};
              },
              rule.name},
             24, editButton(QStringLiteral("customRuleEdit_") + id));
    }
  }

  section("Document Formatting & Tokens");
  addRow({QStringLiteral("stripHeadersFootersSwitch"), Glyph::document, QStringLiteral("Strip Headers/Footers"),
          QStringLiteral("Remove repeating page headers and footers"), cfg.stripHeadersFooters, true,
          [](bool on) { return Changes{.stripHeadersFooters = on}; }});
  addRow({QStringLiteral("normalizeLayoutSwitch"), Glyph::article, QStringLiteral("Normalize Layout & Wraps"),
          QStringLiteral("Collapse excess newlines, strip trailing whitespace"), cfg.normalizeLayout, true,
          [](bool on) { return Changes{.normalizeLayout = on}; }});
  addRow({QStringLiteral("wrapXmlSwitch"), Glyph::code, QStringLiteral("Wrap XML (<context>)"),
          QStringLiteral("Encapsulate output in structured prompt tags"), cfg.wrapXml, true,
          [](bool on) { return Changes{.wrapXml = on}; }});
  addRow({QStringLiteral("autoChunkSwitch"), Glyph::split, QStringLiteral("Smart Auto-Chunking"),
          QStringLiteral("Split output into context-sized parts on section boundaries"), cfg.autoChunk, true,
          [](bool on) { return Changes{.autoChunk = on}; }});
}

ProfileSelector::ProfileSelector(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("profileSelector"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* frame = card(QStringLiteral("profileFrame"), 16, this);
  outer->addWidget(frame);
  auto* col = static_cast<QVBoxLayout*>(frame->layout());
  col->addWidget(styledLabel(QStringLiteral("Profile"), "titleMedium", frame));
  col->addWidget(styledLabel(QStringLiteral("One-click detector presets for your field"), "bodySmall", frame));
  const AppColors& c = appColors(parent);
  QList<QWidget*> chips;
  const Glyph glyphs[] = {Glyph::shield, Glyph::gavel, Glyph::terminal, Glyph::globe};
  for (SanitizationProfile profile : kAllProfiles) {
    auto* chip = variantButton(profileDisplayName(profile), "chip",
                               QStringLiteral("profileChip_") + name(profile), frame);
    chip->setCheckable(true);
    chip->setToolTip(profileDescription(profile, false));
    chip->setIcon(glyphIcon(glyphs[int(profile)], c.text, 14));
    // A chip reports every tap, also when already selected; its checked
    // state only follows the configuration.
    connect(chip, &QPushButton::clicked, this, [this, chip, profile] {
      chip->setChecked(!chip->isChecked());
      Q_EMIT profileSelected(profile);
    });
    profileChips_ << chip;
    chips << chip;
  }
  auto* custom = variantButton(QStringLiteral("Custom"), "chip", QStringLiteral("profileChip_custom"), frame);
  custom->setCheckable(true);
  custom->setChecked(true);
  custom->setToolTip(QStringLiteral("Customized — adjust the toggles below or pick a profile"));
  custom->setIcon(glyphIcon(Glyph::settings, c.text, 14));
  custom->setAttribute(Qt::WA_TransparentForMouseEvents);
  custom->setFocusPolicy(Qt::NoFocus);
  customChip_ = custom;
  chips << custom;
  chips_ = wrapRow(chips, 6, frame);
  col->addWidget(chips_);
}

void ProfileSelector::setConfig(const SanitizeConfig& config, bool findsNames) {
  for (int i = 0; i < profileChips_.size(); ++i)
    profileChips_[i]->setToolTip(profileDescription(kAllProfiles[i], findsNames));
  const std::optional<SanitizationProfile> match = matchOf(config);
  for (int i = 0; i < profileChips_.size(); ++i)
    profileChips_[i]->setChecked(match && int(*match) == i);
  customChip_->setVisible(!match);
}

}  // namespace pellorin
