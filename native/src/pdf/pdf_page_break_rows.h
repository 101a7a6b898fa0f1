// Table rows that a page break cut in two.
//
//   pdf_join_page_break_rows(pages);
//
// A word processor lets a table row whose cells wrap break across a page:
// the row's first lines end one page, and the rest of its cells start the
// next, under the table's heading row where that is repeated. Read page
// by page, a value is then cut in two ("GB29 NWBK 6016" / "1331 9268 19")
// with the heading between, and no detector sees it whole. Here the rest
// of such a row is put back into its row, cell by cell, as the document
// the PDF was made from holds it.
//
// A page's last line that is a table row (cells apart by a tab, its first
// cell not empty) is joined with the first line of the next page, or the
// one after a repeat of a row of the previous page (the heading, its
// words the same whatever its cells), when
// that line is a table row whose first cell is empty (the row's first
// cell had ended), or one where an address of another cell was cut at the
// break (its part after the "@" unfinished above, or its "@" below), or,
// right under a repeated heading with as many cells as the row, one where
// values of two cells or more were cut (a word broken at a hyphen, "/",
// "@" or "_"; a number in groups broken at a group of two characters or
// fewer): a row whose first cell wrapped too, as a name does. The line
// has no more cells than the row. Each of its cells
// goes on the same cell of the row: after a space, or without one where
// the break cut an address or a word at a hyphen, "/", "@" or "_". The
// joined line leaves its page; nothing else moves. Page texts are rebuilt
// from their lines.
//
// Thread safety: pure.
#pragma once

#include <vector>

#include "core/document.h"

namespace pellorin {

void pdf_join_page_break_rows(std::vector<PdfPageText>& pages);

}  // namespace pellorin
