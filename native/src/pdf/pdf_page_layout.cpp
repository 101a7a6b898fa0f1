#include "pdf/pdf_page_layout.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/utf8.h"
#include "pdf/pdf_table_rows.h"

namespace pellorin {
namespace {

// "a before b" with NaN on either side of a key counting as equal.
bool before(const PdfChar& a, const PdfChar& b) noexcept {
  if (a.top < b.top) return true;
  if (b.top < a.top) return false;
  return a.left < b.left;
}

bool left_of(const PdfChar& a, const PdfChar& b) noexcept { return a.left < b.left; }

// Comparisons with NaN are not a strict weak order, which std::stable_sort
// requires; a plain merge sort needs nothing of the comparison and stays
// stable.
template <typename Less>
void merge_sort(std::span<PdfChar> v, std::vector<PdfChar>& buf, Less less) {
  const std::size_t n = v.size();
  if (n < 2) return;
  buf.resize(n);
  PdfChar* src = v.data();
  PdfChar* dst = buf.data();
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) dst[k++] = less(src[j], src[i]) ? src[j++] : src[i++];
      while (i < mid) dst[k++] = src[i++];
      while (j < hi) dst[k++] = src[j++];
    }
    std::swap(src, dst);
  }
  if (src != v.data()) std::copy(src, src + n, v.data());
}

constexpr char32_t kSpace = 0x20;

bool is_digit(std::uint32_t cp) noexcept { return cp >= '0' && cp <= '9'; }

bool is_scalar(std::uint32_t cp) noexcept { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

}  // namespace

float pdf_word_gap(const PdfChar& prev, const PdfChar& c) noexcept {
  const float w = std::max(prev.right - prev.left, 0.0f);
  if (is_strong_rtl(prev.code_point) && is_strong_rtl(c.code_point)) return std::max(0.3f * w, 1.2f);
  const float threshold = std::max(0.5f * w, 1.5f);
  // Digits are wide, so half a digit is nearly a whole word space; a
  // right-aligned number in a table cell stands closer than that to the
  // next cell's text, and no typesetter kerns a digit apart from its
  // neighbour by an eighth of the line's height.
  const float height = std::max(prev.bottom - prev.top, c.bottom - c.top);
  if ((is_digit(prev.code_point) || is_digit(c.code_point)) && height > 0)
    return std::min(threshold, std::max(0.12f * height, 1.2f));
  return threshold;
}

bool is_strong_rtl(char32_t c) noexcept {
  if (c < 0x0590) return false;  // nothing before Hebrew is R or AL
  const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

void sort_pdf_chars(std::vector<PdfChar>& chars) {
  std::vector<PdfChar> buf;
  merge_sort(chars, buf, before);
}

namespace {

// The text of `chars` in their order, with a space at each gap that is
// wide for the glyph before it; leading spaces go and runs of spaces
// collapse, a trailing space stays.
std::string line_text(std::span<const PdfChar> chars) {
  std::string text;
  text.reserve(chars.size() + chars.size() / 4);
  bool prev_space = true;
  float w = 0, r = 0;
  const PdfChar* prev = nullptr;
  for (const PdfChar& c : chars) {
    const bool space = c.code_point == kSpace;
    if (!prev_space && w > 0 && !space && c.left - r > pdf_word_gap(*prev, c)) text += ' ';
    if (space) {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else if (is_scalar(c.code_point)) {
      utf8::append(text, c.code_point);
    } else {
      utf8::append(text, 0xFFFD);  // never invalid UTF-8, whatever the caller passed
    }
    prev = &c;
    w = std::max(c.right - c.left, 0.0f);
    prev_space = space;
    r = c.right;
  }
  return text;
}

// A table row as one line: its cells apart by a tab, as the document
// readers write table cells, each cell's pieces joined as its wrap asks.
std::string row_text(const PdfTableRow& row, std::span<const std::span<const PdfChar>> lines) {
  std::string text;
  for (std::size_t c = 0; c < row.cells.size(); ++c) {
    if (c > 0) text += '\t';
    for (std::size_t p = 0; p < row.cells[c].size(); ++p) {
      const PdfCellPiece& piece = row.cells[c][p];
      if (p > 0 && !piece.glued) text += ' ';
      text += line_text(lines[piece.line].subspan(piece.begin, piece.end - piece.begin));
    }
  }
  return text;
}

// Whether glyphs of two parts of `band` (cut before each index of
// `cuts`) overlap horizontally: sorted by left edge, a glyph that starts
// well before the previous one of another part ends.
bool overlapping(std::span<const PdfChar> band, std::vector<std::size_t> cuts) {
  cuts.push_back(band.size());
  std::vector<std::pair<const PdfChar*, std::size_t>> glyphs;
  std::size_t begin = 0;
  for (std::size_t part = 0; part < cuts.size(); ++part) {
    for (std::size_t i = begin; i < cuts[part]; ++i)
      if (band[i].code_point != kSpace && band[i].right - band[i].left > 0) glyphs.emplace_back(&band[i], part);
    begin = cuts[part];
  }
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const auto& x, const auto& y) { return x.first->left < y.first->left; });
  for (std::size_t i = 1; i < glyphs.size(); ++i) {
    const PdfChar &a = *glyphs[i - 1].first, &b = *glyphs[i].first;
    const float narrower = std::min(a.right - a.left, b.right - b.left);
    if (glyphs[i - 1].second != glyphs[i].second && a.right - b.left > 0.5f * narrower) return true;
  }
  return false;
}

// The lines of one band of characters whose tops lie within the
// tolerance of its first (sorted by top). A band holds two lines when a
// tall glyph (a heading beside a page column) widens the tolerance over
// two lines of smaller text, or when a table cell is centred half a line
// below its neighbours: read from left to right their characters would
// interleave or mix.
std::vector<std::span<PdfChar>> stacked_lines(std::span<PdfChar> band) {
  std::vector<std::size_t> cuts;
  bool soft = false;
  for (std::size_t i = 1; i < band.size(); ++i) {
    const PdfChar &a = band[i - 1], &b = band[i];
    const float height = std::max(std::max(a.bottom - a.top, b.bottom - b.top), 0.0f);
    const float apart = b.top - a.top;
    if (!(height > 0)) continue;  // without a height the tolerance alone decides
    if (apart > std::max(0.4f * height, 1.0f)) {
      cuts.push_back(i);
    } else if (apart > std::max(height / 3, 1.0f)) {
      cuts.push_back(i);
      soft = true;
    }
  }
  if (cuts.empty()) return {band};
  // Tops apart by more than 0.4 of the glyph height are two lines (a
  // table cell centred half a line below its neighbours); between a third
  // and 0.4 only where glyphs stand above one another, as a superscript
  // does not.
  if (soft) {
    std::vector<std::size_t> hard;
    for (const std::size_t i : cuts) {
      const PdfChar &a = band[i - 1], &b = band[i];
      const float height = std::max(std::max(a.bottom - a.top, b.bottom - b.top), 0.0f);
      if (b.top - a.top > std::max(0.4f * height, 1.0f)) hard.push_back(i);
    }
    if (!overlapping(band, cuts)) cuts = std::move(hard);
    if (cuts.empty()) return {band};
  }
  std::vector<std::span<PdfChar>> parts;
  std::size_t begin = 0;
  cuts.push_back(band.size());
  for (const std::size_t end : cuts) {
    parts.push_back(band.subspan(begin, end - begin));
    begin = end;
  }
  return parts;
}

}  // namespace

void pdf_line_assembly(std::vector<PdfChar>& chars, std::vector<PdfLine>& lines, float page_height) {
  if (chars.empty()) return;
  lines.push_back(PdfLine{line_text(chars), chars.front().top, page_height});
  chars.clear();
}

std::vector<PdfLine> pdf_page_lines(std::vector<PdfChar>& chars, float page_height) {
  std::vector<PdfChar> buf;
  merge_sort(chars, buf, before);
  const float page_tolerance = std::max(0.02f * page_height, 2.0f);
  // Each line's characters, sorted in place by their left edge.
  std::vector<std::span<const PdfChar>> line_chars;
  float reference = 0, tolerance = page_tolerance;
  std::size_t start = 0;
  auto close_line = [&](std::size_t end) {
    const std::span<PdfChar> band(chars.data() + start, end - start);
    for (const std::span<PdfChar> line : stacked_lines(band)) {
      merge_sort(line, buf, left_of);
      line_chars.push_back(line);
    }
    start = end;
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const PdfChar& c = chars[i];
    if (i > start && std::fabs(c.top - reference) > tolerance) close_line(i);
    if (i == start) {
      reference = c.top;
      const float height = c.bottom - c.top;
      tolerance = height > 0 ? std::min(page_tolerance, 0.5f * height) : page_tolerance;
    }
  }
  if (start < chars.size()) close_line(chars.size());

  const std::vector<PdfTableRow> rows = pdf_table_rows(line_chars);
  std::vector<PdfLine> lines;
  lines.reserve(line_chars.size());
  std::size_t next_row = 0;
  for (std::size_t i = 0; i < line_chars.size(); ++i) {
    if (next_row < rows.size() && rows[next_row].first_line == i) {
      const PdfTableRow& row = rows[next_row++];
      if (row.page_columns) {
        for (const std::vector<PdfCellPiece>& column : row.cells)
          for (const PdfCellPiece& piece : column) {
            const std::span<const PdfChar> line = line_chars[piece.line];
            lines.push_back(PdfLine{line_text(line.subspan(piece.begin, piece.end - piece.begin)),
                                    line[piece.begin].top, page_height});
          }
      } else {
        lines.push_back(PdfLine{row_text(row, line_chars), line_chars[i].front().top, page_height});
      }
      i = row.last_line;
      continue;
    }
    lines.push_back(PdfLine{line_text(line_chars[i]), line_chars[i].front().top, page_height});
  }
  chars.clear();
  return lines;
}

}  // namespace pellorin
