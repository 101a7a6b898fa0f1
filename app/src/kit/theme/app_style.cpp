/*
 * Paints the check-box and radio-button indicators for AppStyle, a proxy over Fusion.
 * drawPrimitive sends the three indicator elements to two local painters and passes every other
 * element on to Fusion. Any call without an option or a painter also goes to Fusion. Both painters
 * size their shape from indicatorBox and take colours from the option's palette in the Active
 * group. A disabled control's whole indicator is drawn at 45 % opacity.
 */
#include "kit/theme/app_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace pellorin {
namespace {

// The indicator's square, centred in the option's rectangle.
QRectF indicatorBox(const QStyleOption& option) {
  // Takes the shorter side less one, so a 16 by 20 rectangle gives a 15-pixel square centred in
  // it.
  const qreal side = std::min(option.rect.width(), option.rect.height()) - 1;
  QRectF box(0, 0, side, side);
  box.moveCenter(QRectF(option.rect).center());
  return box;
}

void drawCheckBox(const QStyleOption& option, QPainter& painter) {
  const QPalette& pal = option.palette;
  const bool enabled = option.state & QStyle::State_Enabled;
  const bool on = option.state & QStyle::State_On;
  const bool partly = option.state & QStyle::State_NoChange;
  // The half-pixel inset on every edge shrinks the box by one pixel overall, e.g. from 15 to 14
  // wide.
  const QRectF box = indicatorBox(option).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(enabled ? 1.0 : 0.45);
  if (on || partly) {
    painter.setPen(Qt::NoPen);
    // The colour comes from the Active group whatever the option's state, so the fill does not
    // change when the window loses focus.
    painter.setBrush(pal.color(QPalette::Active, QPalette::Highlight));
    painter.drawRoundedRect(box, 3, 3);
    // The stroke is an eighth of the box width but never under 1.6, so a 14-wide box gives 1.75.
    QPen mark(pal.color(QPalette::Active, QPalette::HighlightedText), std::max<qreal>(1.6, box.width() / 8));
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    const qreal w = box.width();
    if (on) {
      QPainterPath tick;
      // The tick's points are fractions of the width measured from the top-left corner; the box is
      // square, so the mark scales with it.
      tick.moveTo(box.left() + w * 0.24, box.top() + w * 0.52);
      tick.lineTo(box.left() + w * 0.42, box.top() + w * 0.70);
      tick.lineTo(box.left() + w * 0.76, box.top() + w * 0.32);
      painter.drawPath(tick);
    } else {
      // Partly checked: a horizontal dash across the middle, inset 26 % from each side.
      painter.drawLine(QPointF(box.left() + w * 0.26, box.center().y()), QPointF(box.right() - w * 0.26, box.center().y()));
    }
  } else {
    // Unchecked: a muted 1.5-pixel outline over a Base fill, inset a further half pixel so the
    // wider pen stays inside the box.
    painter.setPen(QPen(pal.color(QPalette::Active, QPalette::Mid), 1.5));
    painter.setBrush(pal.color(QPalette::Active, QPalette::Base));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  }
  painter.restore();
}

void drawRadioButton(const QStyleOption& option, QPainter& painter) {
  const QPalette& pal = option.palette;
  const bool enabled = option.state & QStyle::State_Enabled;
  const bool on = option.state & QStyle::State_On;
  const QRectF box = indicatorBox(option).adjusted(1, 1, -1, -1);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(enabled ? 1.0 : 0.45);
  // The ring colour is reused for the dot below, so a checked radio is drawn in the accent
  // throughout.
  const QColor ring = on ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Active, QPalette::Mid);
  painter.setPen(QPen(ring, 1.6));
  painter.setBrush(pal.color(QPalette::Active, QPalette::Base));
  painter.drawEllipse(box);
  if (on) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    // The dot is inset 27 % on each side, so its diameter is 46 % of the ring's; a 13-wide box
    // gives a dot about 6 wide.
    const qreal inset = box.width() * 0.27;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
  }
  painter.restore();
}

}  // namespace

// Fusion is the base style the proxy forwards to; QProxyStyle takes ownership of it.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  // Without an option or a painter there is nothing to draw from, so the call falls through to
  // Fusion.
  if (option != nullptr && painter != nullptr) {
    switch (element) {
      case PE_IndicatorCheckBox:
      // Check marks in item views get the same box as check boxes.
      case PE_IndicatorItemViewItemCheck:
        drawCheckBox(*option, *painter);
        return;
      case PE_IndicatorRadioButton:
        drawRadioButton(*option, *painter);
        return;
      default:
        break;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace pellorin
