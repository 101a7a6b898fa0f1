#include "pdf/pdf_page_break_rows.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace pellorin {
namespace {

std::vector<std::string_view> cells_of(std::string_view line) {
  std::vector<std::string_view> cells;
  for (std::size_t pos = 0;;) {
    const std::size_t tab = line.find('\t', pos);
    cells.push_back(line.substr(pos, tab == std::string_view::npos ? tab : tab - pos));
    if (tab == std::string_view::npos) return cells;
    pos = tab + 1;
  }
}

// Whether `a` and `b` hold the same words, whatever spaces or tabs stand
// between them.
bool same_words(std::string_view a, std::string_view b) {
  auto words = [](std::string_view s) {
    std::string out;
    for (const char c : s) {
      const bool blank = c == ' ' || c == '\t';
      if (blank && (out.empty() || out.back() == ' ')) continue;
      out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  return words(a) == words(b);
}

bool is_table_row(std::string_view line) { return line.find('\t') != std::string_view::npos; }

bool word_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
         c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether the break between `before` and `after`, the two parts of one
// cell, cut an address: the last word before holds an "@" and no dot and
// letter after it yet, or is a name of small letters with a dot, digit
// or "_" whose "@" starts the first word after.
bool cut_address(std::string_view before, std::string_view after) {
  if (before.empty() || after.empty() || !word_char(after.front())) return false;
  const std::size_t space = before.rfind(' ');
  const std::string_view word = before.substr(space == std::string_view::npos ? 0 : space + 1);
  const std::size_t at = word.find('@');
  if (at == std::string_view::npos) {
    const std::string_view next = after.substr(0, after.find(' '));
    const std::size_t next_at = next.find('@');
    if (next_at == std::string_view::npos || next_at == 0 || word.empty()) return false;
    bool mark = false;
    for (const char c : word) {
      if (c == '.' || c == '_' || (c >= '0' && c <= '9')) {
        mark = true;
      } else if (!(c >= 'a' && c <= 'z') && c != '-') {
        return false;
      }
    }
    return mark;
  }
  const std::string_view domain = word.substr(at + 1);
  for (std::size_t k = 0; k + 1 < domain.size(); ++k)
    if (domain[k] == '.' && std::isalpha(static_cast<unsigned char>(domain[k + 1])) != 0) return false;
  return true;
}

// Whether the break between `before` and `after`, the two parts of one
// cell, cut a word: an address whose part after the "@" has no dot and
// letter yet, or a word broken after a hyphen, "/", "@" or "_", or before
// an "@" or a dot.
bool cut_word(std::string_view before, std::string_view after) {
  if (before.empty() || after.empty()) return false;
  const char last = before.back(), next = after.front();
  if (next == '@' || next == '.') return true;
  if (last == '@' || last == '/' || last == '_' || last == '-')
    return !(before.size() >= 2 && before[before.size() - 2] == ' ');
  return cut_address(before, after);
}

// Whether the break between `before` and `after`, the two parts of one
// cell, cut a number set in groups: the cell above holds two groups or
// more, the last with a digit, and one of the groups at the break is of
// two characters or fewer ("QQ 12 34" / "56 C"). A lone short number
// above ("7" over "7") is a value of its own.
bool cut_number(std::string_view before, std::string_view after) {
  const std::size_t space = before.rfind(' ');
  if (space == std::string_view::npos || after.empty()) return false;
  const std::string_view last = before.substr(space + 1);
  const std::string_view next = after.substr(0, after.find(' '));
  auto digit = [](std::string_view w) {
    return std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digit(last) && digit(next) && (last.size() <= 2 || next.size() <= 2);
}

std::string joined_row(std::string_view row, std::string_view rest) {
  std::vector<std::string_view> cells = cells_of(row);
  const std::vector<std::string_view> more = cells_of(rest);
  std::string out;
  for (std::size_t c = 0; c < std::max(cells.size(), more.size()); ++c) {
    if (c > 0) out += '\t';
    const std::string_view a = c < cells.size() ? cells[c] : std::string_view();
    const std::string_view b = c < more.size() ? more[c] : std::string_view();
    out += a;
    if (!a.empty() && !b.empty() && !cut_word(a, b)) out += ' ';
    out += b;
  }
  return out;
}

std::string page_text(const std::vector<PdfLine>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i].text;
  }
  return text;
}

// The index of the last line of `lines` with text, or lines.size().
std::size_t last_text_line(const std::vector<PdfLine>& lines) {
  for (std::size_t i = lines.size(); i-- > 0;)
    if (!lines[i].text.empty()) return i;
  return lines.size();
}

}  // namespace

void pdf_join_page_break_rows(std::vector<PdfPageText>& pages) {
  for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
    std::vector<PdfLine>& above = pages[p].lines;
    std::vector<PdfLine>& below = pages[p + 1].lines;
    const std::size_t last = last_text_line(above);
    if (last == above.size() || !is_table_row(above[last].text)) continue;
    const std::vector<std::string_view> row = cells_of(above[last].text);
    if (row.front().empty()) continue;
    std::size_t first = 0;
    while (first < below.size() && below[first].text.empty()) ++first;
    // A heading row repeated at the top of the page stays where it is; its
    // cells may be cut otherwise than on the page before.
    bool heading = false;
    if (first < below.size() && is_table_row(below[first].text) &&
        std::any_of(above.begin(), above.begin() + static_cast<std::ptrdiff_t>(last),
                    [&](const PdfLine& l) { return same_words(l.text, below[first].text); })) {
      heading = cells_of(below[first].text).size() == row.size();
      ++first;
    }
    if (first >= below.size()) continue;
    const std::string& rest = below[first].text;
    if (!is_table_row(rest) || cells_of(rest).size() > row.size()) continue;
    // A row's rest has its first cell empty, the row's first cell having
    // ended; where that cell wrapped too, only an address cut in another
    // cell tells the rest from the next row, or, under a heading repeated
    // with the row's columns, values cut in two cells or more ("078-05-" /
    // "1120", "QQ 12 34" / "56 C"): a new row starts its values whole.
    if (rest.front() != '\t') {
      const std::vector<std::string_view> more = cells_of(rest);
      bool cut = false;
      std::size_t cut_values = 0;
      for (std::size_t c = 1; c < more.size() && !cut; ++c) {
        cut = cut_address(row[c], more[c]);
        if (cut_word(row[c], more[c]) || cut_number(row[c], more[c])) ++cut_values;
      }
      if (!cut && !(heading && cut_values >= 2)) continue;
    }
    above[last].text = joined_row(above[last].text, rest);
    below.erase(below.begin() + static_cast<std::ptrdiff_t>(first));
    pages[p].text = page_text(above);
    pages[p + 1].text = page_text(below);
  }
}

}  // namespace pellorin
