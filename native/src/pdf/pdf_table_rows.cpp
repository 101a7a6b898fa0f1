#include "pdf/pdf_table_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellorin {
namespace {

constexpr char32_t kSpace = 0x20;

// Left edges of one column's cells lie within this of each other: word
// processors set them on one tab stop, a few hundredths apart at most.
constexpr float kAlign = 2.0f;
// The padding assumed between a cell's text and the next column at most:
// a tight cell shows less, a table with none shows more and is read as if
// its cells were narrower, which only joins fewer lines.
constexpr float kMaxPadding = 12.0f;
// Slack of the "would the next word have fitted" test.
constexpr float kFitSlack = 0.5f;
// Lines within a cell and rows of a table with borders or cell padding
// stand at distances at least this far apart.
constexpr float kPitchStep = 0.3f;
// Cells of at most this many glyphs are markers or numbers, never wrapped.
constexpr std::size_t kShortCell = 3;
// Word processors' tables have a few dozen columns at most; a line cut into
// more is no table we read by cell, and every row of a table costs as
// much as its columns.
constexpr std::size_t kMaxColumns = 64;
// A space PDFium reports without a box gets this width from the reader.
constexpr float kBoxlessSpace = 0.05f;

struct Run {
  std::size_t begin = 0, end = 0;  // characters of the line, edges without spaces
  float left = 0, right = 0;
  std::size_t column = 0;
};

struct Line {
  std::vector<Run> runs;
  float top = 0;
  float height = 0;  // typical glyph height; 0 when unknown
  bool usable = false;
};

// The median height of the line's glyph boxes, or 0; `h` is scratch space.
float glyph_height(std::span<const PdfChar> chars, std::vector<float>& h) {
  h.clear();
  for (const PdfChar& c : chars)
    if (c.code_point != kSpace && c.bottom - c.top > 0 && std::isfinite(c.bottom - c.top)) h.push_back(c.bottom - c.top);
  if (h.empty()) return 0;
  std::nth_element(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() / 2), h.end());
  return h[h.size() / 2];
}

// The line cut at gaps too wide for a word space: a column gap holds the
// padding of two cells, well over a word space in any font size. Spaces
// that are glyphs of their own cover the gap they stand in, so text set
// with runs of spaces (a monospaced page, justified with extra spaces) is
// no table; a space that PDFium inserted without a box covers nothing.
Line read_line(std::span<const PdfChar> chars, std::vector<float>& scratch) {
  Line line;
  line.height = glyph_height(chars, scratch);
  if (chars.empty() || !(line.height > 0)) return line;
  line.top = chars.front().top;
  for (const PdfChar& c : chars) {
    if (is_strong_rtl(c.code_point)) return line;  // columns of right-to-left text run the other way
    if (!std::isfinite(c.left) || !std::isfinite(c.right)) return line;
  }
  const float gap = std::max(0.8f * line.height, 4.0f);
  Run run;
  bool open = false;
  float covered = 0;  // the right edge of the glyphs so far, spaces with a box included
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const PdfChar& c = chars[i];
    if (c.code_point == kSpace) {
      if (open && c.right - c.left > kBoxlessSpace) covered = std::max(covered, c.right);
      continue;
    }
    if (open && c.left - covered > gap) {
      line.runs.push_back(run);
      open = false;
    }
    if (!open) {
      run = Run{i, i + 1, c.left, c.right, 0};
      covered = c.right;
      open = true;
    } else {
      run.end = i + 1;
      run.right = std::max(run.right, c.right);
      covered = std::max(covered, c.right);
    }
  }
  if (open) line.runs.push_back(run);
  line.usable = !line.runs.empty();
  return line;
}

struct Column {
  float left = 0;
  float widest = 0;  // the right edge of its widest text
};

// Puts each run of `line` into a column: false when one does not fit.
bool place_runs(Line& line, const std::vector<Column>& columns) {
  std::size_t c = 0;
  for (Run& r : line.runs) {
    while (c < columns.size() && columns[c].left + kAlign < r.left) ++c;
    if (c == columns.size() || std::fabs(columns[c].left - r.left) > kAlign) return false;
    if (c + 1 < columns.size() && r.right > columns[c + 1].left - kAlign) return false;
    r.column = c++;
  }
  return true;
}

// The width of the first word of `r` on `chars`: up to its first space or
// word gap.
float first_word_right(std::span<const PdfChar> chars, const Run& r, float height) {
  float right = chars[r.begin].right;
  for (std::size_t i = r.begin + 1; i < r.end; ++i) {
    const PdfChar& c = chars[i];
    if (c.code_point == kSpace || c.left - right > 0.15f * height) break;
    right = std::max(right, c.right);
  }
  return right;
}

bool has_inner_space(std::span<const PdfChar> chars, const Run& r, float height) {
  for (std::size_t i = r.begin + 1; i < r.end; ++i)
    if (chars[i].code_point == kSpace || chars[i].left - chars[i - 1].right > 0.15f * height) return true;
  return false;
}

bool breaks_after(char32_t c) { return c == '-' || c == '/' || c == '@' || c == '_'; }
bool breaks_before(char32_t c) { return c == '@' || c == '.'; }

// One table: lines [first, last) of `lines`, their runs placed in `columns`.
class Table {
 public:
  Table(std::span<const std::span<const PdfChar>> chars, std::vector<Line>& lines, std::size_t first, std::size_t last,
        std::vector<Column> columns)
      : chars_(chars), lines_(lines), first_(first), last_(last), columns_(std::move(columns)) {
    float gap = std::numeric_limits<float>::max();
    for (std::size_t i = first; i < last; ++i)
      for (const Run& r : lines[i].runs) {
        columns_[r.column].widest = std::max(columns_[r.column].widest, r.right);
        if (r.column + 1 < columns_.size()) gap = std::min(gap, columns_[r.column + 1].left - r.right);
      }
    padding_ = std::min(gap, kMaxPadding);
    for (std::size_t i = first + 1; i < last; ++i) {
      const float pitch = lines[i].top - lines[i - 1].top;
      least_pitch_ = std::min(least_pitch_, pitch);
      most_pitch_ = std::max(most_pitch_, pitch);
    }
  }

  void rows(std::vector<PdfTableRow>& out) {
    PdfTableRow row;
    std::vector<std::size_t> last_line;  // per column: the row's last line with text in it
    auto start = [&](std::size_t i) {
      row = PdfTableRow{i, i, std::vector<std::vector<PdfCellPiece>>(columns_.size())};
      last_line.assign(columns_.size(), std::numeric_limits<std::size_t>::max());
      for (const Run& r : lines_[i].runs) {
        row.cells[r.column].push_back(PdfCellPiece{i, r.begin, r.end, false});
        last_line[r.column] = i;
      }
    };
    start(first_);
    for (std::size_t i = first_ + 1; i < last_; ++i) {
      bool continues = !starts_full_row(row, i);
      for (const Run& r : lines_[i].runs) {
        if (!continues) break;
        if (last_line[r.column] != i - 1 || !wrapped(row.cells[r.column].back(), i, r)) {
          continues = false;
          break;
        }
      }
      if (!continues) {
        finish(row, out);
        start(i);
        continue;
      }
      for (const Run& r : lines_[i].runs) {
        const bool glue = glued(row.cells[r.column].back(), i, r);
        row.cells[r.column].push_back(PdfCellPiece{i, r.begin, r.end, glue});
        last_line[r.column] = i;
      }
      row.last_line = i;
    }
    finish(row, out);
  }

 private:
  static void finish(PdfTableRow& row, std::vector<PdfTableRow>& out) {
    // Empty cells before a cell with text keep their place, as the
    // document readers keep them; after the last one they add nothing.
    while (!row.cells.empty() && row.cells.back().empty()) row.cells.pop_back();
    out.push_back(std::move(row));
  }

  // Whether line `i` has text in every cell the row's first line has text
  // in, and stands as far below the line above as rows stand apart. A
  // table whose columns fit their widest text (made to fit its contents)
  // has every line full, and so looks wrapped everywhere; such a line
  // continues the row only when the page shows two distances between
  // lines, the closer one within cells, and it stands at that one.
  bool starts_full_row(const PdfTableRow& row, std::size_t i) const {
    std::size_t filled = 0, first = 0;
    for (const std::vector<PdfCellPiece>& cell : row.cells) first += cell.empty() ? 0 : 1;
    for (const Run& r : lines_[i].runs) filled += row.cells[r.column].empty() ? 0 : 1;
    if (filled < first) return false;
    const float pitch = lines_[i].top - lines_[i - 1].top;
    const bool two_distances = most_pitch_ - least_pitch_ > kPitchStep;
    return !two_distances || pitch > least_pitch_ + 0.5f * (most_pitch_ - least_pitch_);
  }

  float cell_right(std::size_t column) const {
    if (column + 1 < columns_.size()) return columns_[column + 1].left - padding_;
    return columns_[column].widest;
  }

  const PdfChar& last_char(const PdfCellPiece& p) const { return chars_[p.line][p.end - 1]; }

  // Whether the cell's text on the line above was full: the first word of
  // run `r` on line `i` would not have fitted after it, so the word
  // processor moved it down.
  bool wrapped(const PdfCellPiece& above, std::size_t i, const Run& r) const {
    // A cell of a few characters (a bullet, a list number, a row number)
    // is never wrapped: what stands under it starts the next item.
    std::size_t glyphs = 0;
    for (std::size_t k = above.begin; k < above.end && glyphs <= kShortCell; ++k)
      glyphs += chars_[above.line][k].code_point != kSpace ? 1 : 0;
    if (glyphs <= kShortCell) return false;
    const PdfChar& end = last_char(above);
    const float height = lines_[i].height;
    const float word = first_word_right(chars_[i], r, height) - r.left;
    const float space = breaks_after(end.code_point) ? 0.0f : 0.2f * height;
    return end.right + space + word > cell_right(r.column) - kFitSlack;
  }

  // Whether the break between the cell's text above and run `r` cut a word:
  // the two pieces then join without a space.
  bool glued(const PdfCellPiece& above, std::size_t i, const Run& r) const {
    const PdfChar& end = last_char(above);
    const PdfChar& next = chars_[i][r.begin];
    if (breaks_before(next.code_point)) return true;
    if (breaks_after(end.code_point)) {
      // "a -" is a dash between words, not a word's own hyphen.
      return !(above.end - above.begin >= 2 && chars_[above.line][above.end - 2].code_point == kSpace);
    }
    // One word that filled its line and went on below: a word processor
    // cuts a word only when it is wider than the cell.
    const Run whole{above.begin, above.end, chars_[above.line][above.begin].left, end.right, r.column};
    if (has_inner_space(chars_[above.line], whole, lines_[above.line].height)) return false;
    return end.right + (next.right - next.left) > cell_right(r.column) - kFitSlack;
  }

  std::span<const std::span<const PdfChar>> chars_;
  std::vector<Line>& lines_;
  std::size_t first_, last_;
  std::vector<Column> columns_;
  float padding_ = kMaxPadding;
  float least_pitch_ = std::numeric_limits<float>::max();
  float most_pitch_ = 0;
};

// Whether line `next` goes on with the table whose line above is `prev`.
bool joins_table(const Line& prev, Line& next, const std::vector<Column>& columns, float height) {
  if (!next.usable) return false;
  const float pitch = next.top - prev.top;
  if (!(pitch > 0) || pitch > 1.6f * height) return false;  // a blank line or more ends it
  if (std::fabs(next.height - height) > 0.2f * height) return false;
  return place_runs(next, columns);
}

}  // namespace

std::vector<PdfTableRow> pdf_table_rows(std::span<const std::span<const PdfChar>> chars) {
  std::vector<PdfTableRow> out;
  std::vector<Line> lines;
  lines.reserve(chars.size());
  bool any = false;
  std::vector<float> scratch;
  for (const std::span<const PdfChar> l : chars) {
    lines.push_back(read_line(l, scratch));
    any = any || lines.back().runs.size() >= 2;
  }
  if (!any) return out;
  for (std::size_t i = 0; i < lines.size();) {
    Line& head = lines[i];
    if (!head.usable || head.runs.size() < 2 || head.runs.size() > kMaxColumns) {
      ++i;
      continue;
    }
    std::vector<Column> columns;
    for (Run& r : head.runs) {
      r.column = columns.size();
      columns.push_back(Column{r.left, r.right});
    }
    std::size_t end = i + 1;
    while (end < lines.size() && joins_table(lines[end - 1], lines[end], columns, head.height)) ++end;
    // A column is a column when text below the first line starts at it
    // too; a prose line under a line with one wide gap is no table.
    bool confirmed = false;
    for (std::size_t k = i + 1; k < end && !confirmed; ++k)
      for (const Run& r : lines[k].runs) confirmed = confirmed || r.column > 0;
    if (!confirmed) {
      ++i;
      continue;
    }
    Table(chars, lines, i, end, std::move(columns)).rows(out);
    i = end;
  }
  return out;
}

}  // namespace pellorin
