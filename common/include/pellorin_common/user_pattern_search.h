// How a pattern written by the user (a custom rule) is searched with PCRE2,
// shared by the engine and the application (the rule tester and the
// fallback), so both refuse exactly the same searches:
//
//   Pcre2CodePtr code(pcre2_compile(p, n, PCRE2_UTF | PCRE2_UCP | kUserPatternCompileOptions, ...));
//   UserPatternBudget budget(subject.size());      // one per call, not per match
//   apply_user_pattern_limits(context, budget);     // before every pcre2_match
//   rc = pcre2_match(...);
//   if (rc == PCRE2_ERROR_CALLOUT && budget.spent()) ... kUserPatternBudgetMessage
//
// Why a budget on top of PCRE2's limits: the match, depth and heap limits
// apply to one start position at a time, so "(a+)+$" over a megabyte of
// short runs of letters stays under every one of them at each position and
// still runs for minutes. Every pattern is compiled with automatic
// callouts, one before each item; the budget counts them (the work done,
// the same on every machine) and also watches a deadline, and the search
// ends with PCRE2_ERROR_CALLOUT once either runs out.
//
// Also here: the owning handles for every PCRE2 object the engine and the
// application create, written once.
//
// Thread safety: a budget belongs to one search call on one thread; the
// constants and deleters are free for all.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace pellorin::common {

struct Pcre2CodeDeleter {
  void operator()(pcre2_code* p) const noexcept { pcre2_code_free(p); }
};
struct Pcre2MatchDataDeleter {
  void operator()(pcre2_match_data* p) const noexcept { pcre2_match_data_free(p); }
};
struct Pcre2MatchContextDeleter {
  void operator()(pcre2_match_context* p) const noexcept { pcre2_match_context_free(p); }
};
struct Pcre2JitStackDeleter {
  void operator()(pcre2_jit_stack* p) const noexcept { pcre2_jit_stack_free(p); }
};
using Pcre2CodePtr = std::unique_ptr<pcre2_code, Pcre2CodeDeleter>;
using Pcre2MatchDataPtr = std::unique_ptr<pcre2_match_data, Pcre2MatchDataDeleter>;
using Pcre2MatchContextPtr = std::unique_ptr<pcre2_match_context, Pcre2MatchContextDeleter>;
using Pcre2JitStackPtr = std::unique_ptr<pcre2_jit_stack, Pcre2JitStackDeleter>;

// Per start position: far above what any sane pattern needs for a single
// match, low enough that one position cannot take more than a blink.
inline constexpr std::uint32_t kUserPatternMatchLimit = 5'000'000;
inline constexpr std::uint32_t kUserPatternDepthLimit = 10'000;
inline constexpr std::uint32_t kUserPatternHeapLimitKiB = 64 * 1024;
inline constexpr std::size_t kUserPatternJitStack = 4u << 20;

// Added to a user pattern's compile options: the callouts the budget counts.
inline constexpr std::uint32_t kUserPatternCompileOptions = PCRE2_AUTO_CALLOUT;

// Per call: a fixed allowance plus an allowance per subject byte, in
// callouts (a plain rule takes a few per byte; a callout costs a few
// nanoseconds), which ends a runaway search of a megabyte well within a
// second and is the same on every machine. The deadline, two seconds plus
// half a second per MiB, is only a backstop for the rare item that does
// much work between two callouts; it is wide so that a busy machine does
// not fail an honest rule.
inline constexpr std::uint64_t kUserPatternBaseWork = 10'000'000;
inline constexpr std::uint64_t kUserPatternWorkPerByte = 32;
inline constexpr std::chrono::milliseconds kUserPatternBaseTime{2000};
inline constexpr std::chrono::milliseconds kUserPatternTimePerMiB{500};

// The text a search that used up its budget reports.
inline constexpr std::string_view kUserPatternBudgetMessage = "the search used up its budget for this text";

class UserPatternBudget {
 public:
  explicit UserPatternBudget(std::size_t subject_bytes)
      : work_left_(kUserPatternBaseWork + kUserPatternWorkPerByte * static_cast<std::uint64_t>(subject_bytes)),
        deadline_(std::chrono::steady_clock::now() + kUserPatternBaseTime +
                  kUserPatternTimePerMiB * static_cast<std::int64_t>(subject_bytes >> 20)) {}

  UserPatternBudget(const UserPatternBudget&) = delete;  // PCRE2 holds its address
  UserPatternBudget& operator=(const UserPatternBudget&) = delete;

  // True once a search under this budget was ended by it.
  [[nodiscard]] bool spent() const noexcept { return spent_; }

  // PCRE2's callout function; `self` is the budget.
  static int callout(pcre2_callout_block*, void* self) noexcept {
    auto* budget = static_cast<UserPatternBudget*>(self);
    if (budget->spent_) return PCRE2_ERROR_CALLOUT;
    if (budget->work_left_ == 0) return budget->spend();
    --budget->work_left_;
    // The clock is read every few thousand callouts only: reading it costs
    // more than a callout.
    if ((budget->work_left_ & 0xFFF) == 0 && std::chrono::steady_clock::now() > budget->deadline_) {
      return budget->spend();
    }
    return 0;
  }

 private:
  int spend() noexcept {
    spent_ = true;
    return PCRE2_ERROR_CALLOUT;
  }

  std::uint64_t work_left_;
  std::chrono::steady_clock::time_point deadline_;
  bool spent_ = false;
};

// The per-position limits and the per-call budget on `context`. Call
// before each search of the call (the context may be shared by calls that
// come one after the other on the same thread).
inline void apply_user_pattern_limits(pcre2_match_context* context, UserPatternBudget& budget) noexcept {
  pcre2_set_match_limit(context, kUserPatternMatchLimit);
  pcre2_set_depth_limit(context, kUserPatternDepthLimit);
  pcre2_set_heap_limit(context, kUserPatternHeapLimitKiB);
  pcre2_set_callout(context, &UserPatternBudget::callout, &budget);
}

}  // namespace pellorin::common
