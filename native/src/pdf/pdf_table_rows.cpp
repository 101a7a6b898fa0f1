#include "pdf/pdf_table_rows.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pellorin {
namespace {

constexpr char32_t kSpace = 0x20;

// Left edges of one column's cells lie within this of each other: word
// processors set them on one tab stop, a few hundredths apart at most.
constexpr float kAlign = 2.0f;
// Cells of one column set by one tab stop start this close together.
constexpr float kExact = 0.3f;
// Text ends this far apart on two lines where it is not set to one edge.
constexpr float kRagged = 1.0f;
// A gap this many word spaces wide or more is more than a word space.
constexpr float kWideSpace = 1.2f;
// A word that starts this far past a column's place runs on through it.
constexpr float kThread = 1.0f;
// The padding assumed between a cell's text and the next column at most:
// a tight cell shows less, a table with none shows more and is read as if
// its cells were narrower, which only joins fewer lines.
constexpr float kMaxPadding = 12.0f;
// Slack of the "would the next word have fitted" test.
constexpr float kFitSlack = 0.5f;
// Lines within a cell and rows of a table with borders or cell padding
// stand at distances at least this far apart.
constexpr float kPitchStep = 0.3f;
// Rows of a bordered table whose cells wrap stand up to this many glyph
// heights apart (two cells' padding and a rule between them).
constexpr float kRowGap = 2.6f;
// Each block joined to a table looks at the whole table again: past this
// many lines (pages of rows) a table takes no more blocks, so a page of
// thousands of tiny blocks costs a bounded number of looks per line.
constexpr std::size_t kMaxJoinedLines = 256;
// Rows of a table with cell padding or borders stand at least this many
// times farther apart than the lines inside a cell (single-spaced text in
// 10-point padding: 1.3 times and more).
constexpr float kRowPitch = 1.12f;
// Numbers of this many characters or more are identifiers, not amounts,
// and words this long are no words of prose.
constexpr std::size_t kLongNumber = 12;
// Groups of card, account and phone numbers are at most this long.
constexpr std::size_t kGroup = 6;
// Cells of at most this many glyphs are markers or numbers, never wrapped.
constexpr std::size_t kShortCell = 3;
// Word processors' tables have a few dozen columns at most; a line cut into
// more is no table we read by cell, and every row of a table costs as
// much as its columns.
constexpr std::size_t kMaxColumns = 64;
// Text this many glyph heights apart is more than one word space apart.
constexpr float kApart = 0.3f;
// Rows without a wide gap that may stand above the first one with one.
constexpr std::size_t kGaplessRows = 3;
// A space PDFium reports without a box gets this width from the reader.
constexpr float kBoxlessSpace = 0.05f;

// A word of a line: characters [begin, end), edges without spaces.
// `after_gap`: a gap too wide for a word space stands before it.
struct Word {
  std::size_t begin = 0, end = 0;
  float left = 0, right = 0;
  bool after_gap = false;
  bool opens = false;  // starts a cell as the table's columns are being found: column_starts
};

// A line's words in one column: a cell's text on that line.
struct Run {
  std::size_t begin = 0, end = 0;
  float left = 0, right = 0;
  std::size_t column = 0;
  std::size_t words = 0;
};

struct Line {
  std::vector<Word> words;
  std::vector<Run> runs;
  float top = 0;
  float height = 0;  // typical glyph height; 0 when unknown
  std::size_t gaps = 0;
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

// The line cut into words as the line's text reads them, each marked when
// a gap too wide for a word space stands before it: a column gap holds
// the padding of two cells, well over a word space in any font size.
// Spaces that are glyphs of their own cover the gap they stand in, so
// text set with runs of spaces (a monospaced page, justified with extra
// spaces) has no wide gap; a space that PDFium inserted without a box
// covers nothing.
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
  bool open = false, spaced = false;
  float covered = 0;  // the right edge of the glyphs so far, spaces with a box included
  const PdfChar* prev = nullptr;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const PdfChar& c = chars[i];
    if (c.code_point == kSpace) {
      if (open && c.right - c.left > kBoxlessSpace) covered = std::max(covered, c.right);
      spaced = true;
      continue;
    }
    const bool wide = open && c.left - covered > gap;
    if (!open || wide || spaced || c.left - prev->right > pdf_word_gap(*prev, c)) {
      line.words.push_back(Word{i, i + 1, c.left, c.right, wide});
      line.gaps += wide ? 1 : 0;
      open = true;
    } else {
      Word& w = line.words.back();
      w.end = i + 1;
      w.right = std::max(w.right, c.right);
    }
    covered = std::max(covered, c.right);
    spaced = false;
    prev = &c;
  }
  line.usable = !line.words.empty();
  return line;
}

// Where a word of `line` starts a column: the last start at or left of it.
std::size_t column_of(const std::vector<float>& starts, float left) {
  const auto it = std::upper_bound(starts.begin(), starts.end(), left + kAlign);
  return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin()) - 1;
}

// Whether a word of `line` reaches over the start of the next column:
// prose, or a heading across the table, not a row of cells.
bool crosses(const Line& line, const std::vector<float>& starts) {
  for (const Word& w : line.words) {
    const std::size_t c = column_of(starts, w.left);
    if (c + 1 < starts.size() && w.right > starts[c + 1] + kFitSlack) return true;
  }
  return false;
}

// Whether a word of lines [first, last) runs over `x`.
bool straddled(const std::vector<Line>& lines, std::size_t first, std::size_t last, float x) {
  for (std::size_t k = first; k < last; ++k)
    for (const Word& w : lines[k].words)
      if (w.left < x - kAlign && w.right > x + kFitSlack) return true;
  return false;
}

// A word that stands after another word of its line, or first on its line
// right of the table's leftmost text: where a column may start.
// `prev_left`, `prev_right`: the edges of the word before it.
struct Start {
  float left = 0;
  float right = 0;
  float prev_left = 0;
  float prev_right = 0;
  std::size_t line = 0;
  bool after_gap = false;
  bool prev_starts_cell = false;  // the word before stands first or after a wide gap
};

// Whether `x` lies inside a plain word space of a line of [first, last):
// that line's text runs on through `x` as one cell's text, which no cell
// border lets it do. A heading centred in its cell starts after a wide
// gap where the cells below have their word spaces.
// A heading's own place is tested closer (`heading`): any word space near
// it whose word does not start exactly there.
bool threaded(const std::vector<Line>& lines, std::size_t first, std::size_t last, float x, bool heading = false) {
  for (std::size_t k = first; k < last; ++k) {
    const std::vector<Word>& words = lines[k].words;
    for (std::size_t w = 1; w < words.size(); ++w) {
      if (words[w].opens) continue;
      const float a = words[w - 1].right, b = words[w].left;
      if (heading ? a < x + kAlign && b > x - kAlign && std::fabs(b - x) > kExact
                  : a < x - kFitSlack && b > x + kThread)
        return true;
    }
  }
  return false;
}

// The start of a column at `x` where no word of lines [first, last) runs
// over it but the words of the first line (the heading) that open a cell
// there: `x`, or the leftmost of those words; NaN when another word runs
// over it.
float heading_start(const std::vector<Line>& lines, std::size_t first, std::size_t last, float x) {
  float start = x;
  for (std::size_t k = first; k < last; ++k)
    for (std::size_t w = 0; w < lines[k].words.size(); ++w) {
      const Word& word = lines[k].words[w];
      if (!(word.left < x - kAlign && word.right > x + kFitSlack)) continue;
      if (k != first || !(w == 0 || word.opens)) return std::numeric_limits<float>::quiet_NaN();
      start = std::min(start, word.left);
    }
  return start;
}

// Whether the words of `cluster` after a wide gap are the shorter ones of
// a right-aligned column: they all end at one place, and a longer word of
// another line runs over their start and ends there too ("7" under
// "6120.82").
bool right_aligned(const std::vector<Line>& lines, std::size_t first, std::size_t last,
                   std::span<const Start> cluster) {
  const float x = cluster.front().left;
  float end = std::numeric_limits<float>::quiet_NaN();
  for (const Start& s : cluster) {
    if (!s.after_gap) continue;
    if (std::isnan(end)) end = s.right;
    if (std::fabs(s.right - end) > kExact) return false;
  }
  for (std::size_t k = first; k < last; ++k)
    for (const Word& w : lines[k].words)
      if (w.left < x - kAlign && w.right > x + kFitSlack && std::fabs(w.right - end) <= kExact) return true;
  return false;
}

// The usual space between two words of lines [first, last): the median of
// the gaps that are not wide, the smaller of the middle two where their
// number is even (with two gaps, one may be a cell's padding just short of
// a wide gap: a name cut to fill its cell beside the next column); 0 when
// there are none.
float word_space(const std::vector<Line>& lines, std::size_t first, std::size_t last, std::vector<float>& scratch) {
  scratch.clear();
  for (std::size_t k = first; k < last; ++k) {
    const std::vector<Word>& words = lines[k].words;
    for (std::size_t w = 1; w < words.size(); ++w)
      if (!words[w].after_gap) scratch.push_back(words[w].left - words[w - 1].right);
  }
  if (scratch.empty()) return 0;
  const std::size_t middle = (scratch.size() - 1) / 2;
  std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(middle), scratch.end());
  return scratch[middle];
}

// Whether the words of `group` (after a word space, starting together on
// different lines) start cells rather than the groups of one value: the
// words before them end at different places (the previous cells' text is
// ragged) or, each the first word of its cell, start at different places
// (right-aligned amounts), or stand farther off than a word space. The digit groups of cards or account
// numbers stacked in a column line up on both sides and stand one word
// space apart.
bool starts_cells(std::span<const Start> group, float space) {
  constexpr float kNone = std::numeric_limits<float>::max();
  float least_end = kNone, most_end = -kNone, least_begin = kNone, most_begin = -kNone, least_gap = kNone;
  bool cells_before = true;
  for (const Start& s : group) {
    cells_before = cells_before && s.prev_starts_cell;
    least_end = std::min(least_end, s.prev_right);
    most_end = std::max(most_end, s.prev_right);
    least_begin = std::min(least_begin, s.prev_left);
    most_begin = std::max(most_begin, s.prev_left);
    least_gap = std::min(least_gap, s.left - s.prev_right);
  }
  return most_end - least_end > kRagged || (cells_before && most_begin - least_begin > kRagged) ||
         (space > 0 && least_gap > kWideSpace * space);
}

// The left edges of the columns of lines [first, last), from all of them:
// the leftmost text, and every place where a word stands after a wide gap
// and words of other lines start too (so a cell that reaches the next one
// with a single space is still cut there), or that no word of the lines
// runs over (a column with text in one row only). Where no line shows a
// wide gap, words of two or more lines that start at one place no word
// runs over start a column too when they start cells (`starts_cells`):
// cells set one word space apart in every row. A heading centred in its
// cell starts no column: the cells below it run over its place or run on
// through it with a word space. `scratch` and `spaces` are reused.
std::vector<float> column_starts(std::vector<Line>& lines, std::size_t first, std::size_t last,
                                 std::vector<Start>& scratch, std::vector<float>& spaces,
                                 std::vector<bool>* firm = nullptr) {
  scratch.clear();
  float leftmost = std::numeric_limits<float>::max();
  for (std::size_t k = first; k < last; ++k)
    if (!lines[k].words.empty()) leftmost = std::min(leftmost, lines[k].words.front().left);
  const float space = word_space(lines, first, last, spaces);
  // Where the words after a wide gap end (or that stand first on their
  // line, right of the table's left edge): a right-aligned cell of another
  // line that ends there too stands after a gap wider than a word space
  // ("98765.25" where "7" stands after a wide gap) starts a cell as well.
  std::vector<std::pair<float, std::size_t>> ends;
  auto opens = [&](std::size_t k, std::size_t w) {
    const Word& word = lines[k].words[w];
    return w == 0 ? word.left > leftmost + std::max(0.8f * lines[k].height, 4.0f) : word.after_gap;
  };
  for (std::size_t k = first; k < last; ++k)
    for (std::size_t w = 0; w < lines[k].words.size(); ++w)
      if (opens(k, w)) ends.emplace_back(lines[k].words[w].right, k);
  std::sort(ends.begin(), ends.end());
  auto starts_cell = [&](std::size_t k, std::size_t w) {
    if (opens(k, w)) return true;
    const Word& word = lines[k].words[w];
    if (w == 0 || !(space > 0) || word.left - lines[k].words[w - 1].right <= kWideSpace * space) return false;
    for (auto it = std::lower_bound(ends.begin(), ends.end(), std::make_pair(word.right - kExact, std::size_t{0}));
         it != ends.end() && it->first <= word.right + kExact; ++it)
      if (it->second != k) return true;
    return false;
  };
  for (std::size_t k = first; k < last; ++k)
    for (std::size_t w = 1; w < lines[k].words.size(); ++w) lines[k].words[w].opens = starts_cell(k, w);
  for (std::size_t k = first; k < last; ++k)
    for (std::size_t w = 0; w < lines[k].words.size(); ++w) {
      const Word& word = lines[k].words[w];
      if (w > 0) {
        const Word& prev = lines[k].words[w - 1];
        scratch.push_back(Start{word.left, word.right, prev.left, prev.right, k, word.opens, w == 1 || prev.opens});
      } else if (opens(k, w)) {
        // A cell's line alone on its line (a row's other cells are
        // centred on it or ended above): the empty cells before it are as
        // good as a wide gap.
        scratch.push_back(Start{word.left, word.right, leftmost, leftmost, k, true, true});
      }
    }
  std::sort(scratch.begin(), scratch.end(), [](const Start& a, const Start& b) { return a.left < b.left; });
  std::vector<float> starts{leftmost};
  if (firm != nullptr) firm->assign(1, true);
  std::vector<std::size_t> seen;
  std::vector<Start> plain;  // words after a word space where a word after a wide gap starts
  for (std::size_t a = 0; a < scratch.size();) {
    std::size_t b = a;
    seen.clear();
    while (b < scratch.size() && scratch[b].left - scratch[a].left <= kAlign) ++b;
    // Words of one right-aligned cell line up too ("4111 1111" over "5500
    // 0000"), after a word space, near a heading set right above them; a
    // word after a word space supports a column only where it starts
    // exactly where a word after a wide gap does.
    float gap_x = std::numeric_limits<float>::max();
    bool seen_first = false;  // a word of the first line is after a wide gap here
    plain.clear();
    for (std::size_t k = a; k < b; ++k) {
      if (scratch[k].after_gap) {
        seen.push_back(scratch[k].line);
        seen_first = seen_first || scratch[k].line == first;
        gap_x = std::min(gap_x, scratch[k].left);
        continue;
      }
      for (std::size_t g = a; g < b; ++g)
        if (scratch[g].after_gap && std::fabs(scratch[g].left - scratch[k].left) <= kExact) {
          plain.push_back(scratch[k]);
          break;
        }
    }
    std::sort(seen.begin(), seen.end());
    const auto gap_lines = static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    float x = scratch[a].left;
    bool column = false, supported = true;
    seen.clear();
    for (const Start& p : plain) seen.push_back(p.line);
    std::sort(seen.begin(), seen.end());
    const auto plain_lines = static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    // A heading centred in its cell can start right where a word of one
    // row below starts after a word space; cells of two rows that start
    // together are cells.
    const bool heading = gap_lines == 1 && seen_first;
    if (gap_lines >= 2 ||
        (gap_lines == 1 && (plain_lines >= 2 || (plain_lines == 1 && (!heading || starts_cells(plain, space)))))) {
      column = !right_aligned(lines, first, last, std::span<const Start>(scratch.data() + a, b - a));
      // Under a heading wider than the cells the column starts where the
      // heading does.
      const float under = heading_start(lines, first, last, x);
      if (!std::isnan(under)) x = under;
    } else if (gap_lines == 1) {
      // One line's word after a wide gap (a heading centred in its cell,
      // or a column with text in one row): the other lines must leave its
      // place free, and a word starting there after a word space must
      // start a cell of its own.
      supported = !heading;
      if (plain.empty() && !heading) {
        // A right-aligned cell under a heading wider than it: the column
        // starts where the heading does.
        const float under = heading_start(lines, first, last, x);
        if (!std::isnan(under) && !threaded(lines, first, last, under)) {
          column = true;
          x = under;
        }
      } else {
        column = plain.empty() && !straddled(lines, first, last, x) && !threaded(lines, first, last, gap_x, heading);
      }
    } else {
      // Cells one word space apart: words of two lines or more that start
      // exactly together.
      for (std::size_t k = a; k < b && !column; ++k) {
        std::size_t e = k;
        while (e < b && scratch[e].left - scratch[k].left <= kExact) ++e;
        bool two_lines = false;
        for (std::size_t j = k + 1; j < e; ++j) two_lines = two_lines || scratch[j].line != scratch[k].line;
        const std::span<const Start> group(scratch.data() + k, e - k);
        if (two_lines && starts_cells(group, space) && !straddled(lines, first, last, scratch[k].left) &&
            !threaded(lines, first, last, scratch[k].left)) {
          column = true;
          x = scratch[k].left;
        }
      }
    }
    if (column && x > starts.back() + kAlign) {
      starts.push_back(x);
      if (firm != nullptr) firm->push_back(supported);
    }
    a = b;
  }
  return starts;
}

// Gathers each line's words into runs, one per column it has text in.
void place_words(Line& line, const std::vector<float>& starts) {
  line.runs.clear();
  for (const Word& w : line.words) {
    const std::size_t c = column_of(starts, w.left);
    if (!line.runs.empty() && line.runs.back().column == c) {
      Run& r = line.runs.back();
      r.end = w.end;
      r.right = std::max(r.right, w.right);
      ++r.words;
    } else {
      line.runs.push_back(Run{w.begin, w.end, w.left, w.right, c, 1});
    }
  }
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

// Characters [begin, end) of `chars` are a capital and small letters.
bool capitalised(std::span<const PdfChar> chars, std::size_t begin, std::size_t end) {
  if (begin >= end || !u_isupper(static_cast<UChar32>(chars[begin].code_point))) return false;
  for (std::size_t k = begin + 1; k < end; ++k)
    if (!u_islower(static_cast<UChar32>(chars[k].code_point))) return false;
  return true;
}

// Characters [begin, end) of `chars` are one number: digits with the
// signs and separators amounts carry.
bool numeric(std::span<const PdfChar> chars, std::size_t begin, std::size_t end) {
  bool digit = false;
  for (std::size_t k = begin; k < end; ++k) {
    const char32_t c = chars[k].code_point;
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' && c != ',' && c != '-' && c != '+') {
      return false;
    }
  }
  return digit;
}

bool breaks_after(char32_t c) { return c == '-' || c == '/' || c == '@' || c == '_'; }
bool breaks_before(char32_t c) { return c == '@' || c == '.'; }

struct Column {
  float left = 0;
  float widest = 0;  // the right edge of its widest text
  std::size_t widest_line = 0;
  float second = 0;  // the right edge of its widest text on another line
};

bool letters(std::span<const PdfChar> chars, std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k)
    if (!u_isalpha(static_cast<UChar32>(chars[k].code_point))) return false;
  return true;
}

bool has_digit(std::span<const PdfChar> chars, std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k)
    if (chars[k].code_point >= '0' && chars[k].code_point <= '9') return true;
  return false;
}

// One table: lines [first, last) of `lines`, their runs placed in `columns`.
class Table {
 public:
  Table(std::span<const std::span<const PdfChar>> chars, std::vector<Line>& lines, std::size_t first, std::size_t last,
        const std::vector<float>& starts)
      : chars_(chars), lines_(lines), first_(first), last_(last) {
    for (const float x : starts) columns_.push_back(Column{x, x, first, x});
    float gap = std::numeric_limits<float>::max();
    for (std::size_t i = first; i < last; ++i)
      for (const Run& r : lines[i].runs) {
        Column& col = columns_[r.column];
        if (r.right > col.widest) {
          if (col.widest_line != i) col.second = col.widest;
          col.widest = r.right;
          col.widest_line = i;
        } else if (i != col.widest_line) {
          col.second = std::max(col.second, r.right);
        }
        if (r.column + 1 < columns_.size()) gap = std::min(gap, columns_[r.column + 1].left - r.right);
      }
    // A line of prose that happens to fit the columns can stand closer to
    // the next column than any cell does; a cell's padding is never under
    // a quarter of its text's height.
    padding_ = std::max(std::min(gap, kMaxPadding), 0.25f * lines[first].height);
    for (std::size_t i = first + 1; i < last; ++i) {
      const float pitch = lines[i].top - lines[i - 1].top;
      least_pitch_ = std::min(least_pitch_, pitch);
      most_pitch_ = std::max(most_pitch_, pitch);
      // A heading may stand a little farther from the first row than the
      // rows stand apart: that is no second distance between rows.
      if (i > first + 1 || last - first <= 2) {
        least_row_pitch_ = std::min(least_row_pitch_, pitch);
        most_row_pitch_ = std::max(most_row_pitch_, pitch);
      }
    }
  }

  void rows(std::vector<PdfTableRow>& out) {
    if (!padded_rows(out)) line_rows(out);
  }

 private:
  // A table whose rows stand farther apart than the lines inside a cell
  // (cell padding, borders): each column's lines at the closer distance
  // make one cell, and cells whose lines overlap in height make one row,
  // also where a word processor centred a shorter cell between the lines
  // of a taller one. False, adding nothing, when the page shows no such
  // second distance.
  bool padded_rows(std::vector<PdfTableRow>& out) const {
    float inner = std::numeric_limits<float>::max();  // the distance of lines inside a cell
    std::vector<float> last_top(columns_.size(), std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = first_; i < last_; ++i)
      for (const Run& r : lines_[i].runs) {
        if (lines_[i].top - last_top[r.column] > 0) inner = std::min(inner, lines_[i].top - last_top[r.column]);
        last_top[r.column] = lines_[i].top;
      }
    if (!(inner * kRowPitch < most_pitch_)) return false;

    struct Cell {
      std::size_t column = 0;
      float first_top = 0, last_top = 0;
      std::size_t first_line = 0, last_line = 0;
      std::vector<PdfCellPiece> pieces;
    };
    std::vector<Cell> cells;
    std::vector<std::size_t> open(columns_.size(), std::numeric_limits<std::size_t>::max());
    for (std::size_t i = first_; i < last_; ++i)
      for (const Run& r : lines_[i].runs) {
        const float top = lines_[i].top;
        std::size_t& c = open[r.column];
        if (c < cells.size() && top - cells[c].last_top <= inner + kPitchStep) {
          cells[c].pieces.push_back(PdfCellPiece{i, r.begin, r.end, glued(cells[c].pieces, i, r)});
          cells[c].last_top = top;
          cells[c].last_line = i;
        } else {
          c = cells.size();
          cells.push_back(Cell{r.column, top, top, i, i, {PdfCellPiece{i, r.begin, r.end, false}}});
        }
      }
    // Cells were made line by line, so they come in order of their first
    // line; a row takes every cell that starts before its lines end.
    std::vector<PdfTableRow> rows;
    float row_bottom = 0;
    for (Cell& cell : cells) {
      if (rows.empty() || cell.first_top > row_bottom + 0.5f * inner) {
        if (!rows.empty() && cell.first_line != rows.back().last_line + 1) return false;
        rows.push_back(PdfTableRow{cell.first_line, cell.last_line,
                                   std::vector<std::vector<PdfCellPiece>>(columns_.size())});
        row_bottom = cell.last_top;
      }
      PdfTableRow& row = rows.back();
      row.last_line = std::max(row.last_line, cell.last_line);
      row_bottom = std::max(row_bottom, cell.last_top);
      std::vector<PdfCellPiece>& into = row.cells[cell.column];
      if (!into.empty()) cell.pieces.front().glued = false;
      into.insert(into.end(), cell.pieces.begin(), cell.pieces.end());
    }
    for (PdfTableRow& row : rows) finish(row, out);
    return true;
  }

  // A table whose lines all stand equally far apart: a line continues the
  // row above when each cell it has text in was full on the line above.
  void line_rows(std::vector<PdfTableRow>& out) {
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
        const bool glue = glued(row.cells[r.column], i, r);
        row.cells[r.column].push_back(PdfCellPiece{i, r.begin, r.end, glue});
        last_line[r.column] = i;
      }
      row.last_line = i;
    }
    finish(row, out);
  }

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
    const bool two_distances = most_row_pitch_ - least_row_pitch_ > kPitchStep;
    return !two_distances || pitch > least_row_pitch_ + 0.5f * (most_row_pitch_ - least_row_pitch_);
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
    // Amounts stacked in a column are rows of a ledger: a cell cuts a
    // number only when it is longer than any amount (an account or card
    // number written without spaces).
    if (r.words == 1 && numeric(chars_[i], r.begin, r.end) && numeric(chars_[above.line], above.begin, above.end) &&
        above.end - above.begin < kLongNumber)
      return false;
    const PdfChar& end = last_char(above);
    const float height = lines_[i].height;
    const float word = first_word_right(chars_[i], r, height) - r.left;
    const float space = breaks_after(end.code_point) ? 0.0f : 0.2f * height;
    return end.right + space + word > cell_right(r.column) - kFitSlack;
  }

  // Whether the break between the cell's text so far (`cell`, its last
  // piece on the line above) and run `r` on line `i` cut a word: the two
  // pieces then join without a space.
  bool glued(const std::vector<PdfCellPiece>& cell, std::size_t i, const Run& r) const {
    const PdfCellPiece& above = cell.back();
    const std::span<const PdfChar> line = chars_[above.line];
    const PdfChar& end = last_char(above);
    const PdfChar& next = chars_[i][r.begin];
    if (breaks_before(next.code_point)) return true;
    if (breaks_after(end.code_point)) {
      // "a -" is a dash between words, not a word's own hyphen.
      return !(above.end - above.begin >= 2 && line[above.end - 2].code_point == kSpace);
    }
    // One word that filled its line and went on below: a word processor
    // cuts a word only when it is wider than the cell.
    const Run whole{above.begin, above.end, line[above.begin].left, end.right, r.column};
    if (has_inner_space(line, whole, lines_[above.line].height)) return false;
    const bool alnum_next = u_isalnum(static_cast<UChar32>(next.code_point)) != 0;
    // An address cut in a narrow cell: its part after the "@" has no dot
    // and letter yet, or the next line's first word holds the "@" of the
    // address whose name (in small letters, with a dot, digit or "_")
    // stands above.
    const std::size_t next_word_end = first_word_end(chars_[i], r);
    if (alnum_next && address_before(cell)) {
      if (unfinished_domain(cell)) return true;
    } else if (alnum_next && address_name(line, above.begin, above.end) &&
               std::any_of(chars_[i].begin() + static_cast<std::ptrdiff_t>(r.begin),
                           chars_[i].begin() + static_cast<std::ptrdiff_t>(next_word_end),
                           [](const PdfChar& c) { return c.code_point == '@'; })) {
      return true;
    }
    // "Eleanor" over "Whitfield" is a wrap between two names; a key in
    // mixed case ("...bLm" over "N8p...") is one word cut.
    if (capitalised(line, above.begin, above.end) && u_isupper(static_cast<UChar32>(next.code_point))) return false;
    // The groups of a card, account or phone number wrap at their spaces:
    // no cell is narrower than a group of six.
    if (above.end - above.begin <= kGroup && has_digit(line, above.begin, above.end) &&
        has_digit(chars_[i], r.begin, next_word_end))
      return false;
    // Two words of prose that would make one shorter than any identifier
    // wrapped at their space: a word processor cuts only words wider
    // than their cell, which the widths here cannot always tell.
    if (above.end - above.begin + (next_word_end - r.begin) < kLongNumber && letters(line, above.begin, above.end) &&
        letters(chars_[i], r.begin, next_word_end))
      return false;
    // The cell's edge: the next column, or nearer, the widest text of the
    // column's other lines where that reaches past this one (the next
    // column may be set to the right and start far off).
    // The last column's edge is its widest text: where that is this line,
    // only a word longer than any word of prose was cut there.
    const Column& col = columns_[r.column];
    const float other = col.widest_line == above.line ? col.second : col.widest;
    float edge = cell_right(r.column);
    if (other > end.right) {
      edge = std::min(edge, other);
    } else if (r.column + 1 == columns_.size() && above.end - above.begin < kLongNumber) {
      return false;
    }
    return end.right + (next.right - next.left) > edge - kFitSlack;
  }

  // The end of the first word of run `r` on `chars`.
  static std::size_t first_word_end(std::span<const PdfChar> chars, const Run& r) {
    std::size_t k = r.begin;
    while (k < r.end && chars[k].code_point != kSpace) ++k;
    return k;
  }

  // Whether the last word of the cell's text so far holds an "@": the
  // pieces from the last one back through those glued to it.
  bool address_before(const std::vector<PdfCellPiece>& cell) const {
    for (std::size_t p = cell.size(); p-- > 0;) {
      const PdfCellPiece& piece = cell[p];
      for (std::size_t k = piece.end; k-- > piece.begin;) {
        const char32_t c = chars_[piece.line][k].code_point;
        if (c == '@') return true;
        if (c == kSpace) return false;
      }
      if (!piece.glued) return false;
    }
    return false;
  }

  // Whether the address the cell's text so far ends in has no dot and
  // letter after its "@" yet, over all the pieces glued to the last one: a
  // long domain may be cut more than once ("e.castellanos@" /
  // "verylongdomai" / "nname-" / "example.com").
  bool unfinished_domain(const std::vector<PdfCellPiece>& cell) const {
    char32_t after = 0;  // the character after the one looked at
    for (std::size_t p = cell.size(); p-- > 0;) {
      const PdfCellPiece& piece = cell[p];
      for (std::size_t k = piece.end; k-- > piece.begin;) {
        const char32_t c = chars_[piece.line][k].code_point;
        if (c == '@') return true;
        if (c == kSpace || (c == '.' && after != 0 && u_isalpha(static_cast<UChar32>(after)))) return false;
        after = c;
      }
      if (!piece.glued) return false;
    }
    return false;
  }

  // Characters [begin, end) of `chars` may be the name part of an address:
  // no capital, and a dot, digit or "_" among letters.
  static bool address_name(std::span<const PdfChar> chars, std::size_t begin, std::size_t end) {
    bool mark = false;
    for (std::size_t k = begin; k < end; ++k) {
      const auto c = static_cast<UChar32>(chars[k].code_point);
      if (u_isupper(c)) return false;
      if (c == '.' || c == '_' || (c >= '0' && c <= '9')) {
        mark = true;
      } else if (!u_islower(c) && c != '-') {
        return false;
      }
    }
    return mark;
  }

  std::span<const std::span<const PdfChar>> chars_;
  std::vector<Line>& lines_;
  std::size_t first_, last_;
  std::vector<Column> columns_;
  float padding_ = kMaxPadding;
  float least_pitch_ = std::numeric_limits<float>::max();
  float most_pitch_ = 0;
  float least_row_pitch_ = std::numeric_limits<float>::max();
  float most_row_pitch_ = 0;
};

// Whether line `next` goes on with the lines above, `prev` the last of them.
bool joins_table(const Line& prev, const Line& next, float height) {
  if (!next.usable) return false;
  const float pitch = next.top - prev.top;
  if (!(pitch > 0) || pitch > 1.6f * height) return false;  // a blank line or more ends it
  return std::fabs(next.height - height) <= 0.2f * height;
}

// Whether a line without a wide gap is a row of the table whose columns
// start at `starts`: within its text, a word of it starts at every one.
// A line of prose runs on through them.
bool starts_every_cell(const Line& line, const std::vector<float>& starts) {
  if (starts.size() < 2 || line.words.empty()) return false;
  const std::vector<Word>& words = line.words;
  for (const float x : starts) {
    if (x < words.front().left - kAlign || x > words.back().right) continue;
    bool cell = false;
    for (std::size_t w = 0; w < words.size() && !cell; ++w) {
      // A right-aligned cell longer than those below runs over their
      // column's place, well apart from the text before it.
      const bool apart = w > 0 && words[w].left - words[w - 1].right > kApart * line.height;
      cell = std::fabs(words[w].left - x) <= kAlign || (apart && words[w].left < x && words[w].right > x);
    }
    if (!cell) return false;
  }
  return true;
}

// Whether line `next` may be the next row of a table with borders and
// padding whose line above is `prev`: rows whose cells wrap stand apart
// by more than a blank line.
bool close_row(const Line& prev, const Line& next, float height) {
  return next.usable && next.top - prev.top <= kRowGap * height && std::fabs(next.height - height) <= 0.2f * height;
}

// Columns of prose side by side (a page set in two or three columns):
// every column holds lines of several words each, down many lines.
bool prose_columns(const std::vector<Line>& lines, std::size_t first, std::size_t last, std::size_t columns) {
  if (columns < 2 || columns > 3 || last - first < 5) return false;
  std::vector<std::size_t> words(columns, 0), runs(columns, 0);
  for (std::size_t k = first; k < last; ++k)
    for (const Run& r : lines[k].runs) {
      words[r.column] += r.words;
      ++runs[r.column];
    }
  for (std::size_t c = 0; c < columns; ++c)
    if (runs[c] < 4 || words[c] < 4 * runs[c]) return false;
  return true;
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
    any = any || lines.back().gaps > 0;
  }
  if (!any) return out;
  std::vector<Start> places;
  std::vector<float> spaces;
  for (std::size_t i = 0; i < lines.size();) {
    const Line& head = lines[i];
    // A row whose cells all stand one word space apart shows no wide gap;
    // it starts a table only a few rows over one that does, when it starts
    // a word at each of that row's columns it reaches.
    bool gapless = false;
    std::size_t gapped = i + 1;  // the first line below with a wide gap
    if (head.usable && head.gaps == 0) {
      while (gapped < lines.size() && gapped - i <= kGaplessRows && lines[gapped].gaps == 0 &&
             close_row(lines[gapped - 1], lines[gapped], head.height))
        ++gapped;
      if (gapped < lines.size() && gapped - i <= kGaplessRows && lines[gapped].gaps > 0 &&
          lines[gapped].gaps < kMaxColumns && close_row(lines[gapped - 1], lines[gapped], head.height)) {
        std::size_t below = gapped + 1;
        while (below < lines.size() && joins_table(lines[below - 1], lines[below], lines[gapped].height)) ++below;
        const std::vector<float> cells = column_starts(lines, gapped, below, places, spaces);
        gapless = true;
        for (std::size_t k = i; k < gapped && gapless; ++k) gapless = starts_every_cell(lines[k], cells);
        // The last line of a paragraph may happen to start words at the
        // columns of a table below it ("call" / "07700 900123."); it
        // stands closer to the paragraph than to the table.
        if (gapless && i > 0 && lines[i - 1].usable && joins_table(lines[i - 1], head, head.height) &&
            !starts_every_cell(lines[i - 1], cells) &&
            head.top - lines[i - 1].top < lines[i + 1].top - head.top - 0.2f * head.height)
          gapless = false;
      }
    }
    if (!head.usable || (head.gaps == 0 && !gapless) || head.gaps >= kMaxColumns) {
      ++i;
      continue;
    }
    std::size_t end = gapless ? gapped + 1 : i + 1;
    while (end < lines.size() && joins_table(lines[end - 1], lines[end], head.height)) ++end;
    // The columns come from all lines; a line that reaches over one ends
    // the table, and the columns are found again without it and below.
    std::vector<bool> firm;
    std::vector<float> starts = column_starts(lines, i, end, places, spaces, &firm);
    for (int round = 0; round < 2; ++round) {
      std::size_t cut = i + 1;
      while (cut < end && !crosses(lines[cut], starts)) ++cut;
      if (cut == end) break;
      end = cut;
      starts = column_starts(lines, i, end, places, spaces, &firm);
    }
    if (starts.size() < 2 || starts.size() > kMaxColumns || crosses(lines[i], starts)) {
      ++i;
      continue;
    }
    // Rows of a table with borders and padding stand apart by more than a
    // blank line when their cells wrap: the lines below go on with the
    // table when the columns of both leave no line running over one.
    while (end < lines.size() && end - i < kMaxJoinedLines && close_row(lines[end - 1], lines[end], head.height)) {
      std::size_t more = end + 1;
      while (more < lines.size() && joins_table(lines[more - 1], lines[more], head.height)) ++more;
      std::vector<bool> firm_wider;
      std::vector<float> wider = column_starts(lines, i, more, places, spaces, &firm_wider);
      bool fits = wider.size() <= kMaxColumns, cells = false;
      // Rows keep the columns that rows above showed: lines that would
      // unmake one (prose that runs through them) are no more rows. A
      // column that only the heading showed may go.
      for (std::size_t s = 1; s < starts.size() && fits; ++s)
        fits = !firm[s] ||
               std::any_of(wider.begin(), wider.end(), [&](float x) { return std::fabs(x - starts[s]) <= kAlign; });
      for (std::size_t k = i; k < more && fits; ++k) fits = !crosses(lines[k], wider);
      for (std::size_t k = end; k < more && !cells; ++k)
        for (const Word& w : lines[k].words) cells = cells || column_of(wider, w.left) > 0;
      if (!cells) break;  // a paragraph under the table, not more rows
      // Lines without a wide gap across columns are rows only where they
      // start cells in at least two more columns: a line of prose under a
      // table can fit its columns by chance, one word space falling where
      // one starts.
      bool gapless = true;
      for (std::size_t k = end; k < more && gapless; ++k) gapless = lines[k].gaps == 0;
      for (std::size_t k = end; k < more && gapless && cells; ++k) {
        const std::vector<Word>& words = lines[k].words;
        if (column_of(wider, words.front().left) == column_of(wider, words.back().left)) continue;  // one cell
        std::size_t opened = 0;
        for (std::size_t s = 1; s < wider.size(); ++s)
          opened += std::any_of(lines[k].words.begin(), lines[k].words.end(),
                                [&](const Word& w) { return std::fabs(w.left - wider[s]) <= kAlign; })
                        ? 1
                        : 0;
        cells = opened >= std::min<std::size_t>(2, wider.size() - 1);
      }
      if (!cells) break;
      if (!fits) break;
      end = more;
      starts = std::move(wider);
      firm = std::move(firm_wider);
    }
    for (std::size_t k = i; k < end; ++k) place_words(lines[k], starts);
    // A column is a column when text below the first line starts at it
    // too; a prose line under a line with one wide gap is no table.
    bool confirmed = false;
    for (std::size_t k = i + 1; k < end && !confirmed; ++k)
      for (const Run& r : lines[k].runs) confirmed = confirmed || r.column > 0;
    if (!confirmed || std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                  lines.begin() + static_cast<std::ptrdiff_t>(end),
                                  [&](const Line& l) { return crosses(l, starts); })) {
      ++i;
      continue;
    }
    if (prose_columns(lines, i, end, starts.size())) {
      PdfTableRow flow{i, end - 1, std::vector<std::vector<PdfCellPiece>>(starts.size()), true};
      for (std::size_t k = i; k < end; ++k)
        for (const Run& r : lines[k].runs) flow.cells[r.column].push_back(PdfCellPiece{k, r.begin, r.end, false});
      out.push_back(std::move(flow));
    } else {
      Table(chars, lines, i, end, starts).rows(out);
    }
    i = end;
  }
  return out;
}

}  // namespace pellorin
