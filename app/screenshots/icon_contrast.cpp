#include "icon_contrast.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"

namespace pellorin {
namespace {

// The one colour of an icon's opaque pixels; invalid when it has none or
// several (a picture rather than a glyph).
QColor glyphInk(const QImage& image) {
  double r = 0, g = 0, b = 0;
  int count = 0;
  QColor first;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 250) continue;
      if (!first.isValid()) first = c;
      // Several colours: not a glyph drawn in one ink.
      if (std::abs(c.red() - first.red()) + std::abs(c.green() - first.green()) + std::abs(c.blue() - first.blue()) >
          24) {
        return {};
      }
      r += c.red();
      g += c.green();
      b += c.blue();
      ++count;
    }
  }
  if (count == 0) return {};
  return QColor(int(r / count), int(g / count), int(b / count));
}

// The colour most of the rectangle's edge shows in the picture.
QColor groundOf(const QImage& shot, const QRect& area) {
  QHash<QRgb, int> seen;
  const QRect r = area.intersected(shot.rect()).adjusted(1, 1, -1, -1);
  if (r.width() < 2 || r.height() < 2) return {};
  for (int x = r.left(); x <= r.right(); ++x) {
    ++seen[shot.pixel(x, r.top())];
    ++seen[shot.pixel(x, r.bottom())];
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    ++seen[shot.pixel(r.left(), y)];
    ++seen[shot.pixel(r.right(), y)];
  }
  QRgb best = 0;
  int most = -1;
  for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  }
  return QColor::fromRgb(best);
}

// The colour in the rectangle that stands out most from `ground`: on a
// filled button, its label's ink (glyph edges blend towards the ground,
// their cores do not).
QColor strongestInk(const QImage& shot, const QRect& area, const QColor& ground) {
  const QRect r = area.intersected(shot.rect());
  QColor best;
  double most = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (const double ratio = contrastRatio(c, ground); ratio > most) {
        most = ratio;
        best = c;
      }
    }
  }
  return best;
}

QString nameOf(const QWidget& w) {
  if (!w.objectName().isEmpty()) return w.objectName();
  if (!w.accessibleName().isEmpty()) return w.accessibleName();
  if (!w.toolTip().isEmpty()) return w.toolTip();
  return QString::fromLatin1(w.metaObject()->className());
}

}  // namespace

QList<IconContrastProblem> iconContrastProblems(const QWidget& window, const QImage& shot) {
  QList<IconContrastProblem> problems;
  const qreal ratio = shot.devicePixelRatio() > 0 ? shot.devicePixelRatio() : 1.0;
  // Under an open modal the page is dimmed by its scrim: only the modal's
  // own widgets are seen as drawn.
  const QWidget* root = &window;
  for (const AdaptiveModal* modal : window.findChildren<AdaptiveModal*>()) {
    if (modal->isVisibleTo(&window)) root = modal;
  }
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || !w->isEnabled() || w->width() < 4 || w->height() < 4) continue;
    QImage icon;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w);
        button != nullptr && button->property("variant").toString() == QLatin1String("filled")) {
      // Label and icon are drawn in one colour on the button's fill: that
      // pair must read as text does. Inside a focus ring's width, so the
      // ring is neither ground nor ink.
      const QRect inner = QRect(w->mapTo(&window, QPoint(0, 0)) * ratio, w->size() * ratio).adjusted(4, 4, -4, -4);
      const QColor ground = groundOf(shot, inner);
      if (!ground.isValid()) continue;
      const QColor ink = strongestInk(shot, inner, ground);
      if (!ink.isValid()) continue;
      if (const double r = contrastRatio(ink, ground); r < kTextMinimumContrast) {
        problems.append({nameOf(*w), ink, ground, r, kTextMinimumContrast});
      }
      continue;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->icon().isNull()) continue;
      icon = button->icon().pixmap(button->iconSize(), ratio, QIcon::Normal, button->isChecked() ? QIcon::On : QIcon::Off)
                 .toImage();
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->pixmap().isNull()) continue;
      icon = label->pixmap().toImage();
    } else {
      continue;
    }
    const QColor ink = glyphInk(icon);
    if (!ink.isValid()) continue;
    QRect area(w->mapTo(&window, QPoint(0, 0)) * ratio, w->size() * ratio);
    // A focused control's edge is its focus ring (2 px): the icon sits on
    // what lies inside it.
    if (w->hasFocus()) area.adjust(int(2 * ratio), int(2 * ratio), -int(2 * ratio), -int(2 * ratio));
    const QColor ground = groundOf(shot, area);
    if (!ground.isValid()) continue;
    const double r = contrastRatio(ink, ground);
    if (r < kIconMinimumContrast) problems.append({nameOf(*w), ink, ground, r, kIconMinimumContrast});
  }
  return problems;
}

}  // namespace pellorin
