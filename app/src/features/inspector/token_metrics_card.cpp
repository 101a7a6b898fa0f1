/*
 * Builds the tokenizer picker and the token metrics card. ModelSelectorDropdown is a tool button
 * whose text names the current tokenizer. Each click builds a new menu of the selectable
 * tokenizers, and choosing one other than the current one updates the text and emits changed.
 * TokenMetricsCard lays out its frame, badge, token line, reduction bar, chip holder and growth
 * note once, in the constructor. setResult then derives one TokenMetrics from the result and
 * refills every part, so it can be called again for each new result.
 */
#include "features/inspector/token_metrics_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/screens/inspector/token_metrics.h"
#include "kit/views/themed_widgets.h"
#include "kit/theme/app_colors.h"
#include "kit/views/token_reduction_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

ModelSelectorDropdown::ModelSelectorDropdown(TokenizerType current, QWidget* parent)
    : QToolButton(parent), current_(current) {
  setObjectName(QStringLiteral("modelSelectorDropdown"));
  setToolTip(l10n().inspectorTargetTokenizer());
  setAccessibleName(l10n().inspectorTargetTokenizer());
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setIcon(appIcon(IconKind::tokens, appColors(parent).accent, 16));
  setCursor(Qt::PointingHandCursor);
  const AppColors& c = appColors(parent);
  // The rules select this button's object name, so they don't reach other tool buttons or the
  // popped-up menu. The colours are read from appColors(parent) once, here.
  setStyleSheet(QStringLiteral("QToolButton#modelSelectorDropdown { border: 1px solid %1; border-radius: 8px;"
                               " padding: 5px 10px; font-size: 12px; font-weight: 600; }"
                               "QToolButton#modelSelectorDropdown:hover { background: %2; }")
                    .arg(cssColor(c.cardBorder()), cssColor(AppColors::withOpacity(c.accent, 0.08))));
  // current_ is already set by the initializer; this call is only for the button text.
  setCurrent(current);
  connect(this, &QToolButton::clicked, this, &ModelSelectorDropdown::openMenu);
}

void ModelSelectorDropdown::setCurrent(TokenizerType current) {
  current_ = current;
  setText(l10n().inspectorTokenizer(label(current)));
}

void ModelSelectorDropdown::openMenu() {
  // A fresh menu on each click shows the checkmark and bold entry for current_ as it is now.
  // WA_DeleteOnClose frees the menu when it closes, so repeated clicks don't pile up menus.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("modelSelectorMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (TokenizerType type : kSelectableTokenizerTypes) {
    QAction* action = menu->addAction(label(type));
    // The object name is "tokenizer_" plus the field after the first dot of toString(type). For
    // example, a value printed as "kind.name" gives "tokenizer_name".
    action->setObjectName(QStringLiteral("tokenizer_") + toString(type).section(QLatin1Char('.'), 1));
    action->setCheckable(true);
    action->setChecked(type == current_);
    if (type == current_) {
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
    }
    // Picking the entry that is already current does nothing, so changed fires only on a real
    // switch.
    connect(action, &QAction::triggered, this, [this, type] {
      if (type == current_) return;
      setCurrent(type);
      Q_EMIT changed(type);
    });
  }
  // height() maps the button's lower-left corner to screen coordinates, so the menu opens just
  // below the button.
  menu->popup(mapToGlobal(QPoint(0, height())));
}

TokenMetricsCard::TokenMetricsCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tokenMetricsCard"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* frame = card(QStringLiteral("tokenMetricsFrame"), 16, this);
  outer->addWidget(frame);
  // The cast is unchecked: card() must give the frame a QVBoxLayout. Every row added to col lands
  // inside the frame.
  auto* col = static_cast<QVBoxLayout*>(frame->layout());

  auto* head = new QHBoxLayout;
  head->addWidget(styledLabel(l10n().inspectorTokenAnalytics(), "titleMedium", frame));
  head->addStretch();
  auto* badgeBox = new QFrame(frame);
  badgeBox->setObjectName(QStringLiteral("reductionBadge"));
  auto* badgeRow = new QHBoxLayout(badgeBox);
  badgeRow->setContentsMargins(8, 3, 10, 3);
  badgeRow->setSpacing(4);
  badgeIcon_ = new QLabel(badgeBox);
  badge_ = new QLabel(badgeBox);
  badge_->setObjectName(QStringLiteral("reductionBadgeText"));
  badgeRow->addWidget(badgeIcon_);
  badgeRow->addWidget(badge_);
  head->addWidget(badgeBox);
  col->addLayout(head);

  tokenLine_ = styledLabel({}, "", frame);
  tokenLine_->setObjectName(QStringLiteral("tokenLine"));
  tokenLine_->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
  col->addWidget(tokenLine_);
  // The bar starts at a fraction of 0 until the first setResult.
  bar_ = new TokenReductionBar(0, frame);
  bar_->setObjectName(QStringLiteral("tokenReductionBar"));
  col->addWidget(bar_);
  chips_ = new QWidget(frame);
  chips_->setObjectName(QStringLiteral("metricChips"));
  // The holder gets a bare vertical layout. After each setResult, its only item is the single
  // wrapped row of chips.
  new QVBoxLayout(chips_);
  chips_->layout()->setContentsMargins(0, 0, 0, 0);
  col->addWidget(chips_);
  growthNote_ = styledLabel(QString::fromUtf8(kGrowthNote), "bodySmall", frame);
  growthNote_->setObjectName(QStringLiteral("growthNote"));
  growthNote_->setWordWrap(true);
  col->addWidget(growthNote_);
}

void TokenMetricsCard::setResult(const SanitizeSuccess& result, bool usedStub) {
  const TokenMetrics m = tokenMetricsOf(result, usedStub);
  const AppColors& c = appColors(this);
  // One tone drives the badge. It is accent when the token count grew and success otherwise, and
  // it colours the badge text, the icon and the badge background at 12% opacity.
  const QColor tone = m.grew ? c.accent : c.success;
  badge_->setText(m.badge);
  badge_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(cssColor(tone)));
  badgeIcon_->setPixmap(appIconPixmap(m.grew ? IconKind::shieldCheckFine : IconKind::compress, tone, 14));
  // parentWidget() here is the reductionBadge frame that holds both badge labels.
  badge_->parentWidget()->setStyleSheet(
      QStringLiteral("QFrame#reductionBadge { background: %1; border-radius: 11px; }")
          .arg(cssColor(AppColors::withOpacity(tone, 0.12))));
  tokenLine_->setText(m.tokenLine);
  bar_->setFraction(m.reduction);

  // The chips are rebuilt: their number follows the result.
  QLayout* holder = chips_->layout();
  // takeAt(0) returns null once the layout is empty, which ends the loop. The old row widget is
  // deleted along with its item, because removing only the item would leave the previous row on
  // screen as a child of chips_.
  while (QLayoutItem* item = holder->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  QList<QWidget*> chips;
  for (const QString& text : m.chips) {
    auto* chip = styledLabel(text, "", chips_);
    chip->setProperty("chip", true);
    chip->setObjectName(QStringLiteral("metricChip"));
    chips << chip;
  }
  // A row is added even when m.chips is empty.
  holder->addWidget(wrapRow(chips, 6, chips_));
  growthNote_->setVisible(m.showGrowthNote);
}

}  // namespace pellorin
