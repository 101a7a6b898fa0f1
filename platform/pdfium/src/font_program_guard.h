// font_program_guard: checks, before a page is drawn, that the embedded
// font programs it may use inflate to a plausible size, and keeps what
// Poppler reads of them so that it decodes each one once per document.
//
// To map a simple font's codes to characters Poppler reads its embedded
// font program (Type 1 or CFF) whole into memory, each time it loads the
// font; a program that inflates to gigabytes would cost that much memory
// before the page's first glyph, out of reach of the drawing budget. Each
// program of the page's fonts, and of the fonts of the forms and soft-mask
// groups it draws (to the budget's form depth), is read here in small
// blocks and counted; a font is checked once per document. What Poppler's
// loading of the font reads of it is kept in the document's store
// (font_program_store.h), from which Poppler then reads it on every page.
//
// Thread safety: as Poppler's objects, one thread at a time.
#pragma once

#include <Page.h>

#include <set>

#include "drawing_budget.h"
#include "font_program_store.h"

namespace pdfium_standin {

// False when one of the page's font programs exceeds the budget's limit
// (the budget is then spent). `checked` holds the object numbers of fonts,
// forms and groups already looked at in this document; `programs` receives
// what Poppler reads of the programs (nothing for an encrypted document).
[[nodiscard]] bool font_programs_within(Page& page, DrawingBudget& budget, std::set<int>& checked,
                                        FontProgramStore& programs);

}  // namespace pdfium_standin
