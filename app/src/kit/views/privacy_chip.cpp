/*
 * Draws a pill with an icon and a label in the accent colour. The constructor builds the row;
 * restyle recolours the icon and label from the widget's theme, at construction and on each
 * palette change; paintEvent paints the pill's fill and border itself.
 */
#include "kit/views/privacy_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"

namespace pellorin {

PrivacyChip::PrivacyChip(IconKind icon, const QString& label, QWidget* parent)
    : QWidget(parent), icon_(icon), iconLabel_(new QLabel(this)), text_(new QLabel(label, this)) {
  setObjectName(QStringLiteral("privacyChip"));
  // The chip carries the label as its accessible name, and its children carry empty ones, so
  // assistive technology reads one element.
  setAccessibleName(label);
  iconLabel_->setAccessibleName(QString());
  text_->setAccessibleName(QString());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 6);
  layout->setSpacing(6);
  layout->addWidget(iconLabel_);
  layout->addWidget(text_);
  // Maximum horizontal policy: the chip never grows past its hint, so it stays pill-sized in a
  // stretching layout.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  restyle();
}

QString PrivacyChip::label() const { return text_->text(); }

void PrivacyChip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) restyle();
}

void PrivacyChip::restyle() {
  const AppColors& c = appColors(this);
  iconLabel_->setPixmap(appIcon(icon_, c.accent, 14).pixmap(14, 14));
  text_->setFont(AppTheme::font(TextStyle::caption, this));
  // The window's style sheet sets every widget's font size; only a style
  // sheet of the label's own keeps the chip's smaller text.
  text_->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: %2px; font-weight: 600;")
                           .arg(c.accent.name())
                           .arg(AppTheme::pixelSize(TextStyle::caption, AppTheme::textScaleOf(this))));
}

void PrivacyChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  // Inset by half a pixel so the 1 px border falls on pixel centres and is not clipped at the
  // widget's edges.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(AppColors::withOpacity(c.accent, 0.2), 1));
  p.setBrush(AppColors::withOpacity(c.accent, 0.1));
  // A radius of half the height turns the ends into semicircles: for a 26 px tall chip, r is 25
  // high and the radius is 12.5.
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

}  // namespace pellorin
