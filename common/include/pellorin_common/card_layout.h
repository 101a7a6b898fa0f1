// Card numbers as issuers print them, for a value that reaches across a
// line break, written once for the engine (UTF-8) and the in-app fallback
// (UTF-16).
//
//   if (pellorin::common::card_layout(std::string_view("4111 1111 1111 1111"), joins)) ...
//
// The value holds ASCII digits, spaces and dashes. It starts with 2 to 6
// (the payment-card industries) and its digit groups are one run, groups of
// four with a shorter last one, or 4-6-5 / 4-6-4. `joins` are the offsets
// in `value` of the spaces that stand for breaks: a group may run on across
// each or end there, and every way is tried (at most 8 joins, so at most
// 256 ways).
//
// Pure function: no state, no allocation, no exceptions; safe on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace pellorin::common {

// `Chars` is any sequence with size() and operator[] whose elements compare
// with char16_t ('0', '2', ...): std::string_view, QStringView.
template <class Chars, class Offset>
[[nodiscard]] bool card_layout(const Chars& value, std::span<const Offset> joins) noexcept {
  if (value.size() == 0 || joins.size() > 8) return false;
  if (value[0] < u'2' || value[0] > u'6') return false;
  auto fits = [&](unsigned separating) {
    std::array<std::size_t, 20> groups{};
    std::size_t n = 0;
    std::size_t run = 0;
    auto close = [&] {
      if (run == 0) return true;
      if (n == groups.size()) return false;
      groups[n++] = run;
      run = 0;
      return true;
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(value.size()); ++i) {
      if (value[i] >= u'0' && value[i] <= u'9') {
        ++run;
        continue;
      }
      bool at_join = false;
      bool separates = true;
      for (std::size_t k = 0; k < joins.size(); ++k) {
        if (static_cast<std::size_t>(joins[k]) != i) continue;
        at_join = true;
        separates = ((separating >> k) & 1u) != 0;
      }
      if ((!at_join || separates) && !close()) return false;
    }
    if (!close() || n == 0) return false;
    if (n == 1) return true;
    if (n == 3 && groups[0] == 4 && groups[1] == 6 && (groups[2] == 5 || groups[2] == 4)) return true;
    for (std::size_t i = 0; i + 1 < n; ++i)
      if (groups[i] != 4) return false;
    return groups[n - 1] <= 4;
  };
  for (unsigned way = 0; way < (1u << joins.size()); ++way)
    if (fits(way)) return true;
  return false;
}

}  // namespace pellorin::common
