#include "readers/looks_delimited.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/utf8.h"

namespace pellorin {
namespace {

constexpr std::size_t kLinesExamined = 5;

struct DelimiterRule {
  char delimiter;
  std::size_t min_fields;
  bool prose_checks;  // sentence endings and the two-field rule
};

constexpr std::array<DelimiterRule, 4> kRules{{
    {'\t', 2, false},
    {'|', 3, false},
    {',', 2, true},
    {';', 2, true},
}};

bool accepts(const DelimiterRule& rule, const std::array<std::string_view, kLinesExamined>& lines,
             std::size_t count) {
  // A field in double quotes may hold the delimiter itself (an address or
  // a description with commas, as every spreadsheet exports them): only
  // the occurrences outside quotes separate fields. A line without quotes
  // counts every occurrence.
  const auto occurrences = [&](std::string_view line) {
    std::size_t n = 0;
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') {
        quoted = !quoted;  // a doubled quote inside a field toggles twice
      } else if (c == rule.delimiter && !quoted) {
        ++n;
      }
    }
    return n;
  };
  const std::size_t fields = occurrences(lines[0]) + 1;
  if (fields < rule.min_fields) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (occurrences(lines[i]) != fields - 1) return false;
  }
  if (rule.prose_checks) {
    for (std::size_t i = 0; i < count; ++i) {
      const char last = lines[i].back();
      if (last == '.' || last == '!' || last == '?') return false;
    }
    if (fields == 2 && count < 3) return false;
  }
  return true;
}

}  // namespace

bool looks_delimited(std::string_view text) {
  std::array<std::string_view, kLinesExamined> lines;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (count < kLinesExamined && pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = utf8::trim(line);
    if (!line.empty()) lines[count++] = line;
    pos = end + 1;
  }
  if (count < 2) return false;
  return std::any_of(kRules.begin(), kRules.end(),
                     [&](const DelimiterRule& rule) { return accepts(rule, lines, count); });
}

}  // namespace pellorin
