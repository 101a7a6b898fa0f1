// PreSplitPattern: the regular expression that cuts a text into the pieces a
// byte-pair encoder merges, run in a tight loop.
//
//   auto re = PreSplitPattern::compile(pattern);
//   auto r = re->for_each_piece(text, [&](std::size_t begin, std::size_t end) { ... });
//
// Unlike core/regex.h this reports only whole-match offsets through a
// callback that inlines, and keeps its match data per thread, because it
// runs once per word of every counted text. The patterns it serves never
// match the empty string; should one do so, the loop still moves on by one
// character.
//
// Thread safety: immutable after compile(); searches from many threads use
// per-thread match data and JIT stacks.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/regex.h"

namespace pellorin {

class PreSplitPattern {
 public:
  // Compiles in UTF + UCP mode and JIT-compiles when the platform allows.
  [[nodiscard]] static std::expected<PreSplitPattern, std::string> compile(std::string_view pattern);

  // Calls on_piece(begin, end) for each match, left to right. `text` must be
  // well-formed UTF-8. Error: PCRE2 gave up (a resource limit), with its
  // message; pieces already reported stay reported.
  template <typename F>
  [[nodiscard]] std::expected<void, std::string> for_each_piece(std::string_view text, F&& on_piece) const {
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t begin = 0, end = 0;
      const int rc = next_match(text, from, begin, end);
      if (rc == 0) break;
      if (rc < 0) return std::unexpected(error_text(rc));
      on_piece(begin, end);
      from = end > begin ? end : step_one(text, begin);
    }
    return {};
  }

 private:
  explicit PreSplitPattern(Pcre2CodePtr code, bool jit) : code_(std::move(code)), jit_(jit) {}

  // 1 and the match's offsets, 0 for no further match, or a PCRE2 error.
  int next_match(std::string_view text, std::size_t from, std::size_t& begin, std::size_t& end) const;
  static std::size_t step_one(std::string_view text, std::size_t pos) noexcept;
  static std::string error_text(int rc);

  Pcre2CodePtr code_;
  bool jit_ = false;
};

// `pattern` with every "\s" (inside and outside brackets) and every "\S"
// outside brackets spelled out as the Unicode White_Space set, which PCRE2's
// own "\s" is not (it also takes U+180E). A "\S" inside brackets has no
// such spelling and is left to PCRE2.
[[nodiscard]] std::string with_exact_white_space(std::string_view pattern);

}  // namespace pellorin
