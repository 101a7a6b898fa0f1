/*
 * Keeps a clamped fraction and paints it as a rounded bar; setFraction updates the stored value,
 * the accessible description and the fill together.
 */
#include "kit/views/token_reduction_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"

namespace pellorin {

TokenReductionBar::TokenReductionBar(double fraction, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tokenReductionBar"));
  setFixedHeight(14);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(l10n().tokenReduction());
  setFraction(fraction);
}

double TokenReductionBar::clampFraction(double fraction) {
  // NaN compares false both ways, so std::clamp would pass it through.
  if (std::isnan(fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0);
}

QString TokenReductionBar::valueText(double fraction) {
  // Rounds to the nearest whole percent: 0.426 gives lround(42.6) = 43, shown as "43%".
  return QString::number(static_cast<int>(std::lround(clampFraction(fraction) * 100))) + QLatin1Char('%');
}

void TokenReductionBar::setFraction(double fraction) {
  fraction_ = clampFraction(fraction);
  setAccessibleDescription(valueText(fraction_));
  update();
}

void TokenReductionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const AppColors& c = appColors(this);
  const QRectF track(rect());
  const double radius = track.height() / 2;
  p.setBrush(AppColors::withOpacity(c.muted, 0.2));
  p.drawRoundedRect(track, radius, radius);
  if (fraction_ <= 0) return;
  QRectF fill = track;
  // At least as wide as the track is high, so a tiny fraction still shows a round cap: at 200 by
  // 14, 0.02 draws 14 wide, not 4.
  fill.setWidth(std::max(track.height(), track.width() * fraction_));
  p.setBrush(c.success);
  p.drawRoundedRect(fill, radius, radius);
}

}  // namespace pellorin
