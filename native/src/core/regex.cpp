/*
 * Wraps PCRE2 for the engine. compile() builds the code, JIT-compiles it when it can, and records
 * the capture count and the bytes a match may begin with. search() runs one match using scratch
 * objects owned by the calling thread, choosing the generous context or the bounded one.
 * for_each_match() walks the subject by calling search() repeatedly with one shared budget.
 * Offsets come back in a RegexMatch, so a Regex holds no mutable state of its own.
 */
#include "core/regex.h"

#include <algorithm>

#include "core/utf8.h"

namespace pellorin {
namespace {

// Built-in patterns may grow their JIT stack up to 16 MiB; the bounded stack's ceiling comes from
// the shared user-pattern limits.
constexpr std::size_t kBuiltinJitStack = 16u << 20;

// Per-thread scratch: match data big enough for any pattern we run, and one
// match context per limit class with its own JIT stack.
struct ThreadScratch {
  // Room for 64 offset pairs; a pattern with more groups makes pcre2_match return 0, and search()
  // keeps only the pairs that fit.
  Pcre2MatchDataPtr data{pcre2_match_data_create(64, nullptr)};
  Pcre2JitStackPtr builtin_stack{
      pcre2_jit_stack_create(32 * 1024, kBuiltinJitStack, nullptr)};
  Pcre2JitStackPtr bounded_stack{
      pcre2_jit_stack_create(32 * 1024, common::kUserPatternJitStack, nullptr)};
  Pcre2MatchContextPtr builtin{pcre2_match_context_create(nullptr)};
  Pcre2MatchContextPtr bounded{pcre2_match_context_create(nullptr)};

  // A stack is assigned only when both objects were created; a missing context or missing match
  // data is reported later by search().
  ThreadScratch() {
    if (builtin && builtin_stack) pcre2_jit_stack_assign(builtin.get(), nullptr, builtin_stack.get());
    if (bounded && bounded_stack) pcre2_jit_stack_assign(bounded.get(), nullptr, bounded_stack.get());
  }
};

ThreadScratch& scratch() {
  // Each thread builds its own scratch on its first search, so concurrent searches on one Regex
  // never share match data or a context.
  thread_local ThreadScratch s;
  return s;
}

std::string pcre2_message(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  return n < 0 ? "pcre2 error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buf), n);
}

// The bytes a match may begin with, from PCRE2's start analysis; every
// byte when it has none.
std::array<bool, 256> first_bytes_of(const pcre2_code* code) {
  std::array<bool, 256> first{};
  std::uint32_t type = 0;
  // Type 1 means a fixed first code unit; the bound check keeps it a valid index into the 256
  // entries.
  if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1) {
    std::uint32_t unit = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit) == 0 && unit < first.size()) {
      first[unit] = true;
      // Under (?i) a letter's other case, and characters beyond ASCII that
      // fold to it (the Kelvin sign, the long s), match too.
      if ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z') {
        // For 'K' (0x4B), 0x4B ^ 0x20 = 0x6B gives 'k', and every byte from 0x80 up stays
        // possible.
        first[unit ^ 0x20] = true;
        for (std::size_t b = 0x80; b < first.size(); ++b) first[b] = true;
      }
      return first;
    }
  }
  const std::uint8_t* bitmap = nullptr;
  // Bit b % 8 of bitmap[b / 8] says whether byte b may begin a match; for example, 'A' (65) is bit
  // 1 of bitmap[8].
  if (type == 0 && pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &bitmap) == 0 && bitmap != nullptr) {
    for (std::size_t b = 0; b < first.size(); ++b) first[b] = (bitmap[b / 8] >> (b % 8) & 1u) != 0;
    return first;
  }
  // Any other start analysis leaves every byte possible, so may_start_with never rules out a
  // pattern that could match.
  first.fill(true);
  return first;
}

}  // namespace

// `count` is the number of offsets (twice the pairs). Up to kInline offsets live in inline_, and
// more than that all go to more_; offset() chooses by count_ the same way.
void RegexMatch::assign(const std::size_t* offsets, std::size_t count) {
  count_ = count;
  if (count <= kInline) {
    std::copy(offsets, offsets + count, inline_.begin());
  } else {
    more_.assign(offsets, offsets + count);
  }
}

std::optional<std::pair<std::size_t, std::size_t>> RegexMatch::group(std::size_t i) const noexcept {
  // Group i uses offsets 2i and 2i+1. With count_ 6, group 2 is present (5 < 6); with count_ 4 it
  // is nullopt.
  if (2 * i + 1 >= count_) return std::nullopt;
  const std::size_t b = offset(2 * i), e = offset(2 * i + 1);
  if (b == PCRE2_UNSET || e == PCRE2_UNSET) return std::nullopt;
  return std::pair{b, e};
}

std::expected<Regex, std::string> Regex::compile(std::string_view pattern, Limits limits) {
  int err = 0;
  PCRE2_SIZE err_offset = 0;
  const std::uint32_t options =
      PCRE2_UTF | PCRE2_UCP | (limits == Limits::Bounded ? common::kUserPatternCompileOptions : 0u);
  Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &err,
                                  &err_offset, nullptr));
  if (!code) return std::unexpected(pcre2_message(err) + " at offset " + std::to_string(err_offset));
  // JIT is an optimisation: when it is unavailable (or the pattern is too
  // big for it) the interpreter gives the same results.
  (void)pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  std::uint32_t captures = 0;
  // The count excludes group 0: a pattern with two groups stores 2, and its matches carry 3 pairs.
  pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
  const std::array<bool, 256> first = first_bytes_of(code.get());
  return Regex(std::move(code), limits, captures, first);
}

std::string Regex::escape(std::string_view literal) {
  std::string out;
  out.reserve(literal.size() * 2);
  for (const char c : literal) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unescaped, keeping multi-byte characters whole. NUL becomes \x{0},
    // and any other ASCII symbol gets a backslash, so "a.b" becomes "a\.b".
    const bool plain = u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == '\0') {
      out += "\\x{0}";
      continue;
    }
    if (!plain) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::expected<std::optional<RegexMatch>, std::string> Regex::search(std::string_view subject,
                                                                    std::size_t from) const {
  if (limits_ != Limits::Bounded) return search(subject, from, nullptr);
  // The budget is sized by the bytes from `from` to the end, or 0 when `from` is past the end.
  common::UserPatternBudget budget(subject.size() - std::min(from, subject.size()));
  return search(subject, from, &budget);
}

std::expected<std::optional<RegexMatch>, std::string> Regex::search(std::string_view subject, std::size_t from,
                                                                    common::UserPatternBudget* budget) const {
  ThreadScratch& s = scratch();
  if (!s.data) return std::unexpected(std::string("out of memory for match data"));
  pcre2_match_context* ctx = s.builtin.get();
  if (budget != nullptr) {
    ctx = s.bounded.get();
    if (ctx == nullptr) return std::unexpected(std::string("out of memory for a match context"));
    // The per-thread bounded context is configured from the budget on every call, since
    // for_each_match passes one budget through many searches.
    common::apply_user_pattern_limits(ctx, *budget);
  }
  const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                             from, PCRE2_NO_UTF_CHECK, s.data.get(), ctx);
  if (rc == PCRE2_ERROR_NOMATCH) return std::optional<RegexMatch>{};
  // A callout error counts as running out of budget only when the budget says so; otherwise it is
  // reported as PCRE2's own error.
  if (rc == PCRE2_ERROR_CALLOUT && budget != nullptr && budget->spent()) {
    return std::unexpected(std::string(common::kUserPatternBudgetMessage));
  }
  if (rc < 0) return std::unexpected(pcre2_message(rc));
  // rc == 0: the ovector was too small for every group; the whole match is
  // still reported, and only groups beyond the ovector are lost.
  const std::uint32_t pairs = std::min<std::uint32_t>(pcre2_get_ovector_count(s.data.get()), capture_count_ + 1);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(s.data.get());
  RegexMatch m;
  static_assert(sizeof(PCRE2_SIZE) == sizeof(std::size_t));
  m.assign(ov, 2 * static_cast<std::size_t>(pairs));
  return std::optional<RegexMatch>{std::move(m)};
}

std::expected<void, std::string> Regex::for_each_match(
    std::string_view subject, const std::function<void(const RegexMatch&)>& on_match) const {
  std::optional<common::UserPatternBudget> budget;
  if (limits_ == Limits::Bounded) budget.emplace(subject.size());
  std::size_t from = 0;
  std::optional<std::size_t> last_end;
  // `from` may equal subject.size(), so an empty match at the very end is still found.
  while (from <= subject.size()) {
    auto found = search(subject, from, budget ? &*budget : nullptr);
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) break;
    const RegexMatch& m = **found;
    // For "a*" on "ba": [0,0] is reported first. The search from 0 then finds [0,0] again, glued
    // to it, so `from` steps to 1. Next [1,2] is reported, and the empty [2,2] that follows ends
    // the walk.
    if (m.start() == m.end() && last_end && *last_end == m.end()) {
      // An empty match glued to the previous match: step over one whole
      // character and look again.
      if (m.start() >= subject.size()) break;
      // Stepping by the lead byte's sequence length keeps `from` on a character start, as the
      // unchecked UTF matching requires.
      from = m.start() + utf8::sequence_length(static_cast<unsigned char>(subject[m.start()]));
      continue;
    }
    on_match(m);
    last_end = m.end();
    from = m.end();
  }
  return {};
}

}  // namespace pellorin
