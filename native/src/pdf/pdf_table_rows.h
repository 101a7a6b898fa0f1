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
// What counts as a table: a run of lines of one glyph height, starting
// with a line that has a gap too wide for a word space (or up to three
// rows without one right above such a line, when each starts a word at
// every column of the rows below that it reaches), that stand at most
// 1.6 glyph heights apart (up to 2.6 between blocks of such lines whose
// columns agree: bordered rows whose cells wrap). Its columns come from
// all its lines: the leftmost text, and each place where a word after a
// wide gap starts and words of other lines start too, or that no word
// runs over or runs on through with a word space (a heading centred in
// its cell starts none). Cells one word space apart need no wide gap:
// words of two rows or more that start exactly together start a column
// when the words before them end raggedly, or start raggedly as the
// first words of their cells (right-aligned amounts), or stand farther
// off than a word space; the digit groups of cards stacked in a column,
// aligned on both sides, and values repeated down a column start none.
// A right-aligned cell that stands farther off than a word space and
// ends where a cell after a wide gap ends starts a cell too, and under a
// heading wider than its cells a column starts where the heading does.
// A line with a word running over a column's start ends the table, and
// so do lines below that would unmake a column the rows above showed
// (prose that runs through it) or, without a wide gap, reach over
// columns but start fewer than two. Two to 64 columns, confirmed by
// text below the first line in a column other than the first. Prose, a
// lone line with a wide gap and right-to-left text are never tables; two
// or three columns of prose (four or more lines each, four words a line
// on average) are page columns, read one after the other
// (`page_columns`).
//
// Rows: when rows stand farther apart than the lines inside a cell (cell
// padding or borders: 1.12 times or more), each column's lines at the
// closer distance make one cell, and cells whose lines overlap in height
// make one row, also where a word processor centred a short cell between
// the lines of a taller one. Otherwise a line continues the row above it
// when every cell it has text in also had text on the line right above,
// and each of those cells was full there (a cell of three glyphs or
// fewer, a bullet or a number, never is, nor an amount over an amount):
// the first word of the new line would not have fitted after it (the
// cell's right edge is the next column's left edge less the padding the
// table shows, at least a quarter of the glyph height, or for the last
// column the widest text in it). A line with text in every cell of the
// row's first line must also stand closer to the line above than rows
// stand apart (the heading's distance to the first row aside): in a table
// whose columns fit their text every line looks full. Cells are joined with a space where the wrap fell at a space, and
// with nothing where it cut a word that was longer than the cell (a line
// that ends in "-", "/", "@" or "_", a next line that starts with "@" or
// ".", an address whose part after the "@" has no dot and letter yet or
// whose "@" starts the next line under its name, or one word that fills
// its line to the cell's edge, the next column or the widest text of the
// column's other lines (in the last column, where no other line is as
// wide, only a word of twelve characters or more), and does not end in a
// small letter before a capital). Groups of up to six characters with digits (card, account
// and phone number groups) and two words of prose shorter together than
// twelve letters keep their space.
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
