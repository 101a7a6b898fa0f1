/*
 * Paints one clickable settings row by hand: an icon, a title, an optional subtitle and a trailing
 * mark. The row takes a tinted highlight while hovered or focused, and everything dims to 45 %
 * when it is disabled. setSubtitle changes the height the row asks for, 48 px without a subtitle
 * and 64 px with one, which is why it calls updateGeometry.
 */
#include "features/settings/settings_widgets.h"

#include <QEnterEvent>
#include <QPainter>

#include "kit/theme/app_theme.h"
#include "kit/theme/app_colors.h"

namespace pellorin::settings {

SettingsRow::SettingsRow(IconKind icon, QString title, QString subtitle, TrailingMark mark, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), title_(std::move(title)), subtitle_(std::move(subtitle)), mark_(mark) {
  setAccessibleName(title_);
  // Setting the button text to the title gives QAbstractButton the same label that the row paints.
  setText(title_);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
}

void SettingsRow::setSubtitle(const QString& subtitle) {
  subtitle_ = subtitle;
  setAccessibleDescription(subtitle);
  updateGeometry();  // a subtitle makes the row taller
  update();
}

QSize SettingsRow::sizeHint() const { return {320, subtitle_.isEmpty() ? 48 : 64}; }

void SettingsRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void SettingsRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void SettingsRow::paintEvent(QPaintEvent*) {
  const AppColors& c = appColors(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double dim = isEnabled() ? 1.0 : 0.45;
  // The highlight is inset 2 px on every side, so its rounded corners stay inside the row.
  if ((hovered_ || hasFocus()) && isEnabled()) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(c.accent, 0.07));
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
  }
  const int iconSize = 22;
  const QRectF iconBox(16, (height() - iconSize) / 2.0, iconSize, iconSize);
  // Painted directly, so in the accent's legible shade by hand: the light
  // palette's accent itself stands only 2.6:1 on the row.
  paintAppIcon(p, icon_, iconBox, AppColors::withOpacity(AppColors::iconInk(c.accent), dim));

  const int textLeft = 16 + iconSize + 16;
  const int markWidth = mark_ == TrailingMark::none ? 0 : 36;
  // Text runs from x = 54 (16 margin + 22 icon + 16 gap) up to the mark's 36 px and a 12 px right
  // margin. A 320 px row with a mark leaves 320 − 54 − 36 − 12 = 218 px, and longer text is
  // elided.
  const int textWidth = width() - textLeft - markWidth - 12;
  QFont titleFont = font();
  titleFont = AppTheme::scaled(titleFont, 1.05);
  titleFont.setWeight(boldTitle_ ? QFont::Bold : QFont::DemiBold);
  QFont subFont = font();
  subFont = AppTheme::scaled(subFont, 0.9);
  const QFontMetrics tm(titleFont);
  const QFontMetrics sm(subFont);
  const int block = tm.height() + (subtitle_.isEmpty() ? 0 : sm.height() + 2);
  // The title and subtitle block, with a 2 px gap between them, is centred vertically as one unit.
  int y = (height() - block) / 2;
  p.setFont(titleFont);
  p.setPen(AppColors::withOpacity(c.text, dim));
  p.drawText(QRect(textLeft, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             tm.elidedText(title_, Qt::ElideRight, textWidth));
  if (!subtitle_.isEmpty()) {
    y += tm.height() + 2;
    p.setFont(subFont);
    p.setPen(AppColors::withOpacity(c.muted, dim));
    p.drawText(QRect(textLeft, y, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(subtitle_, Qt::ElideRight, textWidth));
  }
  IconKind markIcon = IconKind::chevron;
  switch (mark_) {
    // A row without a mark stops here, once its text is drawn.
    case TrailingMark::none: return;
    case TrailingMark::chevron: markIcon = IconKind::chevron; break;
    case TrailingMark::external: markIcon = IconKind::external; break;
    case TrailingMark::share: markIcon = IconKind::share; break;
  }
  // A chevron is drawn at 20 px and the other marks at 17 px, each right-aligned 16 px from the
  // edge and centred vertically.
  const int markSize = mark_ == TrailingMark::chevron ? 20 : 17;
  paintAppIcon(p, markIcon, QRectF(width() - 16 - markSize, (height() - markSize) / 2.0, markSize, markSize),
                    AppColors::withOpacity(c.muted, dim));
}

}  // namespace pellorin::settings
