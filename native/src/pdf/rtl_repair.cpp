/*
 * Repairs Hebrew in PDF text in two ways: legacy_hebrew_encoded decides whether Latin-1 letters
 * stand for Hebrew and latin1_to_hebrew shifts them into the Hebrew block; hebrew_text_reversed
 * guesses from final letters whether text is in visual order, and rtl_line_to_logical reorders one
 * line. Each function decodes its UTF-8 input with utf8::next, writes output with utf8::append and
 * keeps no state between calls.
 */
#include "pdf/rtl_repair.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "core/utf8.h"
#include "pdf/pdf_page_layout.h"

namespace pellorin {
namespace {

constexpr bool in_latin1_letters(char32_t c) noexcept { return c >= 0xE0 && c <= 0xFA; }

constexpr bool is_ascii_alnum(char32_t c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr bool is_ascii_letter(char32_t c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool is_hebrew_final(char32_t c) noexcept {
  return c == 0x05DA || c == 0x05DD || c == 0x05DF || c == 0x05E3 || c == 0x05E5;
}

// Inside an address, a date or a number these keep an ASCII run whole.
constexpr bool is_latin_inner(char32_t c) noexcept {
  return c == ',' || c == '-' || c == '.' || c == '/' || c == ':' || c == '@' || c == '_';
}

// These keep two right-to-left characters in one run: a space between
// words, and the marks of Hebrew abbreviations.
constexpr bool is_rtl_joiner(char32_t c) noexcept { return c == ' ' || c == '"' || c == '-' || c == 0x05F4; }

constexpr char32_t mirrored(char32_t c) noexcept {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return c;
  }
}

// Code points never outnumber bytes, so reserving s.size() is enough.
std::vector<char32_t> decode(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) out.push_back(utf8::next(s, pos));
  return out;
}

}  // namespace

std::string latin1_to_hebrew(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(text, pos);
    // The shift adds 0x4F0, so U+00E0 becomes U+05D0 and U+00FA becomes U+05EA; any other
    // character is copied as its original bytes, from start to pos.
    if (in_latin1_letters(c))
      utf8::append(out, c + 0x4F0);
    else
      out.append(text.substr(start, pos - start));
  }
  return out;
}

bool legacy_hebrew_encoded(std::string_view text) {
  std::size_t latin1_letters = 0, ascii_letters = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::next(text, pos);
    // One character already in the Hebrew block means the text has a real Unicode map, so it is
    // not remapped.
    if (c >= 0x0590 && c <= 0x05FF) return false;
    if (in_latin1_letters(c)) ++latin1_letters;
    if (is_ascii_letter(c)) ++ascii_letters;
  }
  // Example: 9 such letters with 3 ASCII letters passes (9 ≥ 8 and 9 ≤ 9); a fourth ASCII letter
  // gives 12 > 9 and fails.
  return latin1_letters >= 8 && 3 * ascii_letters <= latin1_letters;
}

bool is_non_ascii_alphanumeric(char32_t c) noexcept {
  if (c < 0x80) return false;
  const auto cp = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
  const auto gc = u_charType(cp);
  return gc == U_DECIMAL_DIGIT_NUMBER || gc == U_LETTER_NUMBER || gc == U_OTHER_NUMBER;
}

bool hebrew_text_reversed(std::string_view text, bool default_answer) {
  std::size_t starts_final = 0, ends_final = 0;
  char32_t first = 0, last = 0;
  bool have = false;
  // A word ends only at white space; only its first and last non-ASCII letter or digit count, so
  // punctuation and ASCII letters neither end a word nor decide it.
  auto end_word = [&] {
    if (have) {
      starts_final += is_hebrew_final(first);
      ends_final += is_hebrew_final(last);
    }
    have = false;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::next(text, pos);
    if (utf8::is_white_space(c)) {
      end_word();
    } else if (is_non_ascii_alphanumeric(c)) {
      if (!have) first = c;
      last = c;
      have = true;
    }
  }
  end_word();
  // One word that opens with a final letter decides for visual order before any word-end evidence
  // is weighed.
  if (starts_final > 0) return true;
  if (ends_final > 0) return false;
  return default_answer;
}

std::string rtl_line_to_logical(std::string_view line) {
  const std::vector<char32_t> cs = decode(line);
  if (std::none_of(cs.begin(), cs.end(), [](char32_t c) { return is_strong_rtl(c); })) return std::string(line);

  enum class Kind { Latin, Rtl, Neutral };
  struct Run {
    std::size_t begin, end;
    Kind kind;
  };
  std::vector<Run> runs;
  const std::size_t n = cs.size();
  // Splits the line into maximal runs of three kinds; each run is [begin, end) in cs, and together
  // the runs cover the line without gaps.
  for (std::size_t i = 0; i < n;) {
    const std::size_t begin = i;
    Kind kind;
    if (is_ascii_alnum(cs[i])) {
      kind = Kind::Latin;
      ++i;
      while (i < n) {
        // An inner mark joins the run only when an alphanumeric follows it, so "a.b" is one run,
        // while a trailing "." starts a neutral run.
        if (is_ascii_alnum(cs[i]))
          ++i;
        else if (is_latin_inner(cs[i]) && i + 1 < n && is_ascii_alnum(cs[i + 1]))
          i += 2;
        else
          break;
      }
    } else if (is_strong_rtl(cs[i])) {
      kind = Kind::Rtl;
      ++i;
      while (i < n) {
        // A joiner is taken together with the RTL character after it, so two Hebrew words with a
        // space between them form one run and are reversed as a whole.
        if (is_strong_rtl(cs[i]))
          ++i;
        else if (is_rtl_joiner(cs[i]) && i + 1 < n && is_strong_rtl(cs[i + 1]))
          i += 2;
        else
          break;
      }
    } else {
      kind = Kind::Neutral;
      ++i;
      while (i < n && !is_ascii_alnum(cs[i]) && !is_strong_rtl(cs[i])) ++i;
    }
    runs.push_back(Run{begin, i, kind});
  }

  std::string out;
  out.reserve(line.size());
  // Runs are emitted last first. Example, with H1 and H2 right-to-left: "(3.5 H2H1" splits into
  // "(", "3.5", " ", "H2H1" and becomes "H1H2 3.5)": the RTL run is reversed, the number is kept,
  // and the bracket is mirrored.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (run->kind == Kind::Latin) {
      for (std::size_t k = run->begin; k < run->end; ++k) utf8::append(out, cs[k]);
    } else {
      const bool mirror = run->kind == Kind::Neutral;
      for (std::size_t k = run->end; k > run->begin; --k) utf8::append(out, mirror ? mirrored(cs[k - 1]) : cs[k - 1]);
    }
  }
  return out;
}

}  // namespace pellorin
