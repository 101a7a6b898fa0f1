// Reading order for one PDF page: the characters PDFium reports, with
// their boxes, become lines of text. Characters are sorted by position
// (top, then left), grouped into lines by their top, put in order from
// left to right within each line, and each line's text gets a space
// wherever the gap to the previous character is wide for its width.
//
// All functions are pure and thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document.h"

namespace pellorin {

// One character of a page, in points.
struct PdfChar {
  std::uint32_t code_point = 0;  // a Unicode scalar value
  float left = 0;                // the smaller x of its box
  float right = 0;               // the larger x
  float top = 0;                 // page height minus the larger y; never negative
  float bottom = 0;              // page height minus the smaller y; 0 when unknown
};

// Stable sort by top, then left. A value that is not a number compares
// equal to everything on its key.
void sort_pdf_chars(std::vector<PdfChar>& chars);

// Builds one line from `chars` (in their order, not re-sorted), appends it
// to `lines` and empties `chars`; does nothing for an empty list.
void pdf_line_assembly(std::vector<PdfChar>& chars, std::vector<PdfLine>& lines, float page_height);

// Sorts `chars` and cuts them into lines: a character whose top differs
// from the top of its line's first character by more than the tolerance
// starts the next line. The tolerance is 2% of the page height, at least
// 2 points, but never more than half the height of the line's first
// character: on a letter-size page 2% is 16 points, more than the distance
// between two lines of ordinary text. Each line's characters are then put
// in order of their left edge, so that a raised or lowered character, or
// a word in a font with other metrics, stays in its place in the line.
// Where a tall glyph's tolerance takes in two lines of smaller text (a
// heading beside a page column), glyphs standing above one another part
// the lines again, so no two lines interleave. The lines of a table become
// one line per row, its cells apart by a tab and each cell's wrapped lines
// joined (pdf_table_rows.h); such a line's top is that of the row's first
// line. Columns of prose side by side are read one after the other, each
// piece a line with its own top. `chars` is consumed.
[[nodiscard]] std::vector<PdfLine> pdf_page_lines(std::vector<PdfChar>& chars, float page_height);

// The gap between glyph `prev` and glyph `c` of one line beyond which they
// belong to two words: half the width of `prev` (a third between two
// right-to-left glyphs), at least 1.5 points (1.2); beside a digit at most
// an eighth of the glyphs' height, so a right-aligned number keeps its
// distance from the next cell's text.
[[nodiscard]] float pdf_word_gap(const PdfChar& prev, const PdfChar& c) noexcept;

// Bidirectional class R or AL.
[[nodiscard]] bool is_strong_rtl(char32_t c) noexcept;

}  // namespace pellorin
