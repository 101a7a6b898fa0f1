// The inspector's line icons, drawn in code at any size and colour so they
// follow the theme (light or dark) and stay sharp at every text scale.
//
// GUI thread only (QPixmap).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace pellorin {

enum class Glyph {
  back, settings, upload, shield, home, folder, error, copy, check, checklist, search, chevronLeft, chevronRight,
  chevronDown, document, pdf, article, code, book, table, image, file, data, exportShare, compress, gavel,
  terminal, globe, edit, tokens, split, eye, info, bolt, lock, memory, network
};

[[nodiscard]] QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio = 2.0);
[[nodiscard]] QIcon glyphIcon(Glyph glyph, const QColor& color, int size = 20);

}  // namespace pellorin
