/*
 * Finds successive matches of a compiled PCRE2 pattern, and rewrites patterns so that "\s" and
 * "\S" name an explicit white-space set. compile builds the pattern in UTF and UCP mode and tries
 * JIT, and next_match uses JIT when that succeeded or the interpreter otherwise. The match data,
 * JIT stack and match context live in a thread_local Scratch, so repeated searches on one thread
 * reuse them.
 */
#include "tokens/pre_split_pattern.h"

#include <memory>

#include "core/utf8.h"

namespace pellorin {
namespace {

struct MatchDataDeleter {
  void operator()(pcre2_match_data* p) const noexcept { pcre2_match_data_free(p); }
};
struct MatchContextDeleter {
  void operator()(pcre2_match_context* p) const noexcept { pcre2_match_context_free(p); }
};
struct JitStackDeleter {
  void operator()(pcre2_jit_stack* p) const noexcept { pcre2_jit_stack_free(p); }
};

// A backtracking alternative such as "\s+(?!\S)" over a megabyte of spaces
// needs more than the 32 KiB machine-stack default of the JIT; the stack
// grows on demand up to this bound.
constexpr std::size_t kJitStackMax = 64u << 20;

// If an allocation fails, its member stays null: next_match then reports PCRE2_ERROR_NOMEMORY,
// while a missing JIT stack only leaves the context on the default stack.
struct Scratch {
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> data{pcre2_match_data_create(1, nullptr)};
  std::unique_ptr<pcre2_jit_stack, JitStackDeleter> stack{pcre2_jit_stack_create(64 * 1024, kJitStackMax, nullptr)};
  std::unique_ptr<pcre2_match_context, MatchContextDeleter> context{pcre2_match_context_create(nullptr)};
  Scratch() {
    if (!context) return;
    if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
    // The built-in split patterns backtrack at most once over a run of white
    // space, so their work is linear; the default match limit would still
    // fail a document holding tens of megabytes of one white-space run.
    pcre2_set_match_limit(context.get(), 0xFFFFFFFFu);
    pcre2_set_depth_limit(context.get(), 0xFFFFFFFFu);
    pcre2_set_heap_limit(context.get(), 0xFFFFFFFFu);
  }
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

}  // namespace

std::expected<PreSplitPattern, std::string> PreSplitPattern::compile(std::string_view pattern) {
  int err = 0;
  PCRE2_SIZE err_offset = 0;
  Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_UCP, &err, &err_offset, nullptr));
  if (!code) return std::unexpected(error_text(err) + " at offset " + std::to_string(err_offset));
  // A failed JIT compile is not an error; the pattern is kept and matched by the interpreter.
  const bool jit = pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;
  return PreSplitPattern(std::move(code), jit);
}

int PreSplitPattern::next_match(std::string_view text, std::size_t from, std::size_t& begin,
                                std::size_t& end) const {
  Scratch& s = scratch();
  if (!s.data || !s.context) return PCRE2_ERROR_NOMEMORY;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // The interpreter is told to skip UTF-8 validation, which is why for_each_piece requires
  // well-formed text.
  const int rc = jit_ ? pcre2_jit_match(code_.get(), subject, text.size(), from, 0, s.data.get(), s.context.get())
                      : pcre2_match(code_.get(), subject, text.size(), from, PCRE2_NO_UTF_CHECK, s.data.get(),
                                    s.context.get());
  // No match maps to 0 so the loop ends quietly; other negative codes, such as an exceeded limit,
  // go back to the caller.
  if (rc == PCRE2_ERROR_NOMATCH) return 0;
  if (rc < 0) return rc;
  // Only the whole match's offset pair is read; the match data holds just that one pair.
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(s.data.get());
  begin = ov[0];
  end = ov[1];
  return 1;
}

std::size_t PreSplitPattern::step_one(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) return text.size();
  // Steps by the lead byte's sequence length, so moving past an empty match never lands inside a
  // character.
  return pos + utf8::sequence_length(static_cast<unsigned char>(text[pos]));
}

std::string PreSplitPattern::error_text(int rc) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(rc, buf, sizeof buf);
  // Falls back to the bare code when PCRE2 cannot describe it.
  return n < 0 ? "pcre2 error " + std::to_string(rc) : std::string(reinterpret_cast<char*>(buf), n);
}

// Walks the pattern once, tracking whether it is inside a bracket class; escapes are copied as
// pairs, so "\[" or "\]" never toggles that state.
std::string with_exact_white_space(std::string_view pattern) {
  static constexpr std::string_view kWhiteSpace =
      R"(\t-\r\x{20}\x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000})";
  std::string out;
  bool in_class = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[i + 1];
      ++i;
      if (e == 's') {
        // Inside a class the set is spliced in bare, so "[^\s\p{L}]" keeps one pair of brackets;
        // outside, "\s+" becomes a bracketed set followed by "+".
        out += in_class ? std::string(kWhiteSpace) : "[" + std::string(kWhiteSpace) + "]";
      } else if (e == 'S' && !in_class) {
        out += "[^" + std::string(kWhiteSpace) + "]";
      } else {
        out.push_back('\\');
        out.push_back(e);
      }
      continue;
    }
    if (c == '[' && !in_class) {
      in_class = true;
      out.push_back(c);
      // A "]" or "^]" right after the opening bracket is a literal.
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') out.push_back(pattern[++i]);
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') out.push_back(pattern[++i]);
      continue;
    }
    if (c == ']' && in_class) in_class = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace pellorin
