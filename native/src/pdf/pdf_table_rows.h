// Table rows on a PDF page, read as a reader of columns reads them.
//
//   std::vector<PdfTableRow> rows = pdf_table_rows(lines);
//   ... lines rows[k].first_line .. rows[k].last_line make one row of text ...
//
// A word processor wraps a value that is too wide for its table cell onto
// more lines inside the cell, while the cells beside it go on at the same
// heights. Read line by line, the page then puts the next cell between a
// cut value and its continuation ("james.oconnor@exa +1 (415) 555-0132" /
// "mple.com"), and no detector sees the value whole. Here the lines of a
// table are cut into cells by the wide gaps between columns, and the lines
// that continue a row's cells are gathered into that row, so each cell's
// text reads as one piece, as in the document the PDF was made from.
//
// What counts as a table: a run of lines of one glyph height whose text
// falls into the same columns (left edges within 2 points of those of the
// first line, no text reaching into the next column), starting with a
// line of two to 64 columns that a later line confirms (it has text in a
// column other than the first). Prose, a lone line with a wide gap and
// right-to-left text are never tables.
//
// A line continues the row above it when every cell it has text in also
// had text on the line right above, and each of those cells was full
// there (a cell of three glyphs or fewer, a bullet or a number, never is):
// the first word of the new line would not have fitted after it
// (the cell's right edge is the next column's left edge less the padding
// the table shows, or for the last column the widest text in it). A line
// with text in every cell of the row's first line must also stand closer
// to the line above than rows stand apart: in a table whose columns fit
// their text every line looks full. Cells are joined with a space where the wrap fell at a space, and with nothing
// where it cut a word that was longer than the cell (a line that ends in
// "-", "/", "@" or "_", a next line that starts with "@" or ".", or one
// word that fills its line).
//
// Thread safety: pure.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "pdf/pdf_page_layout.h"

namespace pellorin {

// Characters [begin, end) of line `line`, a cell's text on that line.
// `glued`: no space stands between this piece and the one before it in
// the same cell (the first piece of a cell is never glued).
struct PdfCellPiece {
  std::size_t line = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool glued = false;
};

// One table row made of lines first_line..last_line: its cells from left
// to right, each the pieces of its lines from top to bottom. A column
// without text in this row is an empty cell; the list ends with the last
// cell that has text.
// `page_columns`: the lines are columns of prose side by side, not a
// table; each column is read from top to bottom, one piece a line, before
// the next.
struct PdfTableRow {
  std::size_t first_line = 0;
  std::size_t last_line = 0;
  std::vector<std::vector<PdfCellPiece>> cells;
  bool page_columns = false;
};

// The rows of the tables among `lines` (each line's characters in order of
// their left edge, lines from top to bottom), in line order; a line in no
// row is ordinary text. Reads positions only; never fails.
[[nodiscard]] std::vector<PdfTableRow> pdf_table_rows(std::span<const std::span<const PdfChar>> lines);

}  // namespace pellorin
