// Line icons drawn in code, so every icon follows the theme's colours and
// stays sharp at any scale (no icon theme is assumed on the desktop).
//
// Usage:
//   button->setIcon(appIcon(IconKind::copy, appColors(this).background, 20));
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace pellorin {

enum class IconKind { copy, shield, shieldCheck, upload, arrowBack, settings, check, close, document, lock, cloudOff, swap };

// An icon of `size` logical pixels in one colour (drawn at 1x and 2x).
[[nodiscard]] QIcon appIcon(IconKind kind, const QColor& color, int size);
// Draws the icon into `box`.
void paintAppIcon(QPainter& painter, IconKind kind, const QRectF& box, const QColor& color);

}  // namespace pellorin
