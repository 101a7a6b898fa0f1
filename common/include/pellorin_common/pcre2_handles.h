// Owning handles for PCRE2 objects and the bounds a user's pattern runs
// under, for the engine and the application's pattern tester alike.
//
//   pellorin::common::Pcre2CodePtr code(pcre2_compile(...));  // freed once, on every path
//
// The bounds are shared so that the custom-rule tester refuses exactly the
// patterns a sanitize call would stop on. A user's pattern may be
// catastrophic ("(a+)+$"); these stop such a search within a fraction of a
// second instead of hanging the call, far above what any sane pattern needs
// on one match. Built-in patterns are not bounded this way.
//
// Needs PCRE2's 8-bit library (libpcre2-8) on the include and link lines.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <memory>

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

// Bounds of a user's pattern (pcre2_set_match_limit, _depth_limit,
// _heap_limit, and the largest JIT stack).
inline constexpr std::uint32_t kUserPatternMatchLimit = 5'000'000;
inline constexpr std::uint32_t kUserPatternDepthLimit = 10'000;
inline constexpr std::uint32_t kUserPatternHeapLimitKiB = 64 * 1024;
inline constexpr std::size_t kUserPatternJitStack = 4u << 20;

}  // namespace pellorin::common
