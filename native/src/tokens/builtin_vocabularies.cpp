/*
 * Embeds the vocabulary files in the library's read-only data and returns views of them.
 * PELLORIN_EMBED emits assembler that places the file at the given path in its own section,
 * aligned to 16 bytes, between two hidden global labels. It then declares those labels as C
 * arrays, so the file's bytes run from begin to end. Each accessor turns its begin and end pair
 * into a string_view. The name-recognition data is embedded only when PELLORIN_NER_DEFINITION is
 * defined; otherwise its accessor returns an empty view.
 */
#include "tokens/builtin_vocabularies.h"

// The files are pulled in with the assembler's .incbin, so the megabytes of
// vocabulary never pass through the C++ compiler. The build passes the
// absolute paths of the generated or packaged files as macros.
#define PELLORIN_EMBED(name, path)                                                   \
  asm(".pushsection .rodata.pellorin_" #name ",\"a\",@progbits\n"                    \
      ".balign 16\n"                                                                 \
      ".globl pellorin_" #name "_begin\n"                                            \
      ".hidden pellorin_" #name "_begin\n"                                           \
      "pellorin_" #name "_begin:\n"                                                  \
      ".incbin \"" path "\"\n"                                                       \
      ".globl pellorin_" #name "_end\n"                                              \
      ".hidden pellorin_" #name "_end\n"                                             \
      "pellorin_" #name "_end:\n"                                                    \
      ".popsection\n");                                                              \
  extern "C" const char pellorin_##name##_begin[] __attribute__((visibility("hidden"))); \
  extern "C" const char pellorin_##name##_end[] __attribute__((visibility("hidden")));

// Each path macro must be defined by the build as a quoted string literal, because it is pasted
// into the .incbin directive.
PELLORIN_EMBED(cl100k, PELLORIN_CL100K_RANK_FILE)
PELLORIN_EMBED(o200k, PELLORIN_O200K_RANK_FILE)
PELLORIN_EMBED(claude, PELLORIN_CLAUDE_DEFINITION)
#ifdef PELLORIN_NER_DEFINITION
PELLORIN_EMBED(ner, PELLORIN_NER_DEFINITION)
#endif

namespace pellorin {
namespace {
std::string_view view(const char* begin, const char* end) noexcept {
  return {begin, static_cast<std::size_t>(end - begin)};
}
}  // namespace

std::string_view builtin_cl100k_rank_file() noexcept { return view(pellorin_cl100k_begin, pellorin_cl100k_end); }
std::string_view builtin_o200k_rank_file() noexcept { return view(pellorin_o200k_begin, pellorin_o200k_end); }
std::string_view builtin_claude_definition() noexcept { return view(pellorin_claude_begin, pellorin_claude_end); }
std::string_view builtin_ner_definition() noexcept {
#ifdef PELLORIN_NER_DEFINITION
  return view(pellorin_ner_begin, pellorin_ner_end);
#else
  // Returns an empty view when this build embeds no name-recognition data.
  return {};
#endif
}

}  // namespace pellorin
