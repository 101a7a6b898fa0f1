// The application's line icons, drawn in code so every icon follows the
// theme's colours and stays sharp at any scale (no icon theme is assumed on
// the desktop). One set for every screen, drawn on a 24-unit grid.
//
// Usage:
//   button->setIcon(appIcon(IconKind::copy, appColors(this).background, 20));
//
// GUI thread only (QPixmap).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace pellorin {

// The kinds from `arrowBackFine` on are drawn with a finer line (1.8 units
// instead of 2); the document workspace, its sheets and the batch screen
// use them. A few of them draw an idea the kinds before them draw too
// (arrowBack and arrowBackFine, copy and copyFine, ...): each keeps its own
// look until one is chosen for both.
enum class IconKind {
  copy, shield, shieldCheck, upload, arrowBack, settings, check, close, document, lock, cloudOff, swap,
  split, scanner, pattern, rule, allowlist, bolt, desktop, palette, report, trash, help, star, feedback,
  licence, chevron, external, share, mail, minus, plus, commandKey, sun, moon, systemMode,
  arrowBackFine, settingsFine, uploadFine, shieldCheckFine, home, folder, error, copyFine, checkCircle, checklist,
  search, chevronLeft, chevronRight, chevronDown, documentFine, pdf, article, code, book, table, image, file, data,
  exportShare, compress, gavel, terminal, globe, edit, tokens, splitFine, eye, info, boltFine, lockFine, memory,
  network
};

// Draws the icon into `box` in exactly `color`.
void paintAppIcon(QPainter& painter, IconKind kind, const QRectF& box, const QColor& color);
// The icon at `size` logical pixels, drawn at 1x and 2x; disabled, the
// same drawing at 35 % opacity. Drawn in AppColors::iconInk(color), so an
// icon in the palette's accent stands out 3:1 on either theme.
[[nodiscard]] QIcon appIcon(IconKind kind, const QColor& color, int size);
// The icon as one pixmap of `size` logical pixels at `devicePixelRatio`,
// in AppColors::iconInk(color).
[[nodiscard]] QPixmap appIconPixmap(IconKind kind, const QColor& color, int size, qreal devicePixelRatio = 2.0);

}  // namespace pellorin
