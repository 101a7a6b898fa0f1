// Regex: a compiled PCRE2 pattern with the matching rules the engine needs.
//
//   auto re = Regex::compile(R"(\b\d{3}-\d{2}-\d{4}\b)");
//   if (!re) ...;                                  // re.error() is PCRE2's text
//   auto r = re->for_each_match(text, [&](const RegexMatch& m) { ... });
//
// Patterns compile in UTF + UCP mode, so \d, \s, \b and (?i) are
// Unicode-aware, and are JIT-compiled when the platform allows. Subjects
// must be well-formed UTF-8 (the engine guarantees that; it is not checked
// again on every search).
//
// Thread safety: a compiled Regex is immutable and may be searched from many
// threads at once; each thread gets its own match data and JIT stack.
//
// Bounded patterns (user input, such as the custom rule) run under the
// limits of pellorin_common/user_pattern_search.h: match, depth and heap
// limits per start position, and a budget of work and time for each call
// of search() or for_each_match() as a whole; a search that runs out
// reports an error instead of running for minutes. Built-in patterns run
// with generous limits only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellorin_common/user_pattern_search.h"

namespace pellorin {

// Owning handles for the PCRE2 objects the engine creates (written once,
// beside the limits for user patterns that the application shares).
using common::Pcre2CodePtr;
using common::Pcre2JitStackPtr;
using common::Pcre2MatchContextPtr;
using common::Pcre2MatchDataPtr;

// One match: byte offsets into the subject. Group 0 is the whole match; a
// group that took no part is std::nullopt.
//
// The offsets of the built-in patterns (at most two groups) are held in
// the match itself: a page of numbers makes hundreds of thousands of
// searches, and one allocation each cost more than many of the searches.
class RegexMatch {
 public:
  [[nodiscard]] std::size_t start() const noexcept { return offset(0); }
  [[nodiscard]] std::size_t end() const noexcept { return offset(1); }
  [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> group(std::size_t i) const noexcept;
  [[nodiscard]] std::size_t group_count() const noexcept { return count_ / 2; }

 private:
  friend class Regex;
  static constexpr std::size_t kInline = 6;  // three pairs: the match and two groups
  [[nodiscard]] std::size_t offset(std::size_t k) const noexcept { return count_ <= kInline ? inline_[k] : more_[k]; }
  void assign(const std::size_t* offsets, std::size_t count);

  std::array<std::size_t, kInline> inline_{};
  std::vector<std::size_t> more_;  // all offsets, when there are more than kInline
  std::size_t count_ = 0;
};

class Regex {
 public:
  enum class Limits : std::uint8_t { Builtin, Bounded };

  // Compiles `pattern` exactly as written (UTF + UCP added, nothing else).
  // Error: PCRE2's message with the offset.
  [[nodiscard]] static std::expected<Regex, std::string> compile(std::string_view pattern,
                                                                 Limits limits = Limits::Builtin);

  // `literal` with every ASCII character that is not a letter or digit
  // escaped, so the result matches the text literally.
  [[nodiscard]] static std::string escape(std::string_view literal);

  Regex(Regex&&) noexcept = default;
  Regex& operator=(Regex&&) noexcept = default;

  // First match that starts at or after `from`, searching the whole subject
  // so \b sees the character before `from`. nullopt: no match. Error: a
  // limit was hit or PCRE2 failed (message).
  [[nodiscard]] std::expected<std::optional<RegexMatch>, std::string> search(
      std::string_view subject, std::size_t from) const;

  // Calls `on_match` for every match, left to right, without overlap. After
  // an empty match the search moves on by one whole character, and an empty
  // match right where the previous match ended is not reported, so a
  // pattern like "a*" never loops. Stops at the first search error; for a
  // bounded pattern one budget covers the whole walk (error text:
  // common::kUserPatternBudgetMessage).
  [[nodiscard]] std::expected<void, std::string> for_each_match(
      std::string_view subject, const std::function<void(const RegexMatch&)>& on_match) const;

  [[nodiscard]] std::uint32_t capture_count() const noexcept { return capture_count_; }

  // False when no match can begin with `byte` (PCRE2's own start analysis:
  // a fixed first character, its other case and every non-ASCII lead byte
  // when it is a letter, or the bitmap of possible first bytes). True when
  // the analysis says nothing. Lets a caller that tries many patterns at
  // one offset pass over those that cannot match there.
  [[nodiscard]] bool may_start_with(unsigned char byte) const noexcept { return first_bytes_[byte]; }

 private:
  [[nodiscard]] std::expected<std::optional<RegexMatch>, std::string> search(
      std::string_view subject, std::size_t from, common::UserPatternBudget* budget) const;

  Regex(Pcre2CodePtr code, Limits limits, std::uint32_t captures, const std::array<bool, 256>& first_bytes)
      : code_(std::move(code)), limits_(limits), capture_count_(captures), first_bytes_(first_bytes) {}

  Pcre2CodePtr code_;
  Limits limits_ = Limits::Builtin;
  std::uint32_t capture_count_ = 0;
  std::array<bool, 256> first_bytes_{};
};

}  // namespace pellorin
