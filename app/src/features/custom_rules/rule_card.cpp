/*
 * Builds one rule's row (switch, name and pattern labels, an Edit text button and a delete tool
 * button) once, then repaints it from setRule whenever the page hands it a rule. Each click emits
 * a signal carrying the stored rule_, so a handler receives the rule as it was last set, not as it
 * was when the card was built.
 */
#include "features/custom_rules/rule_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/app_icons.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {

RuleCard::RuleCard(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ruleCard"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 10, 12);
  row->setSpacing(12);
  toggle_ = new ToggleSwitch(this);
  toggle_->setObjectName(QStringLiteral("ruleSwitch"));
  // `clicked`, not `toggled`: setRule moves the switch too, and that is no
  // request of the user's.
  connect(toggle_, &ToggleSwitch::clicked, this, [this] { Q_EMIT toggleRequested(rule_); });
  row->addWidget(toggle_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("ruleName"));
  name_->setTextFormat(Qt::PlainText);
  texts->addWidget(name_);
  pattern_ = new QLabel(this);
  pattern_->setObjectName(QStringLiteral("rulePattern"));
  pattern_->setTextFormat(Qt::PlainText);
  // The code font comes from the parent's theme when there is a parent, else from the card itself.
  // It is then shrunk by one pixel but never below 10, so 13 becomes 12 and 10 stays 10. A font
  // with no pixel size (pixelSize() is -1) also ends at 10.
  QFont mono = AppTheme::font(TextStyle::code, parent != nullptr ? parent : this);
  mono.setPixelSize(std::max(10, mono.pixelSize() - 1));
  pattern_->setFont(mono);
  texts->addWidget(pattern_);
  row->addLayout(texts, 1);
  edit_ = new QPushButton(l10n().customRulesEdit(), this);
  edit_->setObjectName(QStringLiteral("ruleEdit"));
  edit_->setToolTip(l10n().customRulesEditTooltip());
  edit_->setProperty("variant", QStringLiteral("text"));
  connect(edit_, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(rule_); });
  row->addWidget(edit_);
  remove_ = new QToolButton(this);
  remove_->setObjectName(QStringLiteral("ruleDelete"));
  remove_->setToolTip(l10n().customRulesDeleteTooltip());
  connect(remove_, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(rule_); });
  row->addWidget(remove_);
}

void RuleCard::setRule(const CustomPiiRule& rule) {
  rule_ = rule;
  const AppColors& c = appColors(this);
  setProperty("ruleId", rule.id);
  const QColor outline = rule.enabled ? c.accent : AppColors::withOpacity(c.muted, 0.5);
  setStyleSheet(QStringLiteral("QFrame#ruleCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                    .arg(c.surface.name(), outline.name(QColor::HexArgb)));
  toggle_->setChecked(rule.enabled);
  name_->setText(rule.name);
  name_->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                           .arg((rule.enabled ? c.text : AppColors::withOpacity(c.text, 0.45)).name(QColor::HexArgb)));
  // The pattern is wrapped as r'…', so ID-\d+ shows as r'ID-\d+'. Plain-text format keeps
  // markup-like characters in it literal.
  pattern_->setText(QStringLiteral("r'%1'").arg(rule.pattern));
  const QColor patternColor = rule.enabled ? c.accent : AppColors::withOpacity(c.muted, 0.7);
  pattern_->setStyleSheet(QStringLiteral("color: %1;").arg(patternColor.name(QColor::HexArgb)));
  remove_->setIcon(appIcon(IconKind::close, c.muted, 18));
}

}  // namespace pellorin
