// font_program_guard: checks, before a page is drawn, that the embedded
// font programs it may use inflate to a plausible size.
//
// To map a simple font's codes to characters Poppler reads its embedded
// font program (Type 1 or TrueType) whole into memory, once per font; a
// program that inflates to gigabytes would cost that much memory before
// the page's first glyph, out of reach of the drawing budget. Each program
// of the page's fonts, and of the fonts of the forms it draws (to the
// budget's form depth), is read here in small blocks and counted, without
// keeping it; a font is checked once per document.
//
// Thread safety: as Poppler's objects, one thread at a time.
#pragma once

#include <Page.h>

#include <set>

#include "drawing_budget.h"

namespace pdfium_standin {

// False when one of the page's font programs exceeds the budget's limit
// (the budget is then spent). `checked` holds the object numbers of fonts
// and forms already looked at in this document.
[[nodiscard]] bool font_programs_within(Page& page, DrawingBudget& budget, std::set<int>& checked);

}  // namespace pdfium_standin
