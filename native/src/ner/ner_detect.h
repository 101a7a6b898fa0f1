// Name recognition: byte ranges of personal names found by the built-in
// token-classification model.
//
//   for (const NerSpan& s : ner_detect_names(text)) ... text.substr(s.start, s.end - s.start) ...
//
// The text is split into at most 64 windows of about 250 tokens, the
// windows are classified eight per model run, start and continuation tokens
// are merged into names scored by their least certain token (kept from
// 0.85), overlaps are resolved in favour of the better score, and only
// spans with at least two characters and a letter are returned.
//
// Thread safety: any thread may call; the model session is created once per
// process and runs one inference at a time (splitting and encoding run
// outside that lock, on the caller's own vocabulary).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pellorin {

// A byte range of the text with a score. As a token prediction the tag is
// 0 none, 1 name start, 2 name continuation, 3 other; in a name span it is
// unused (0).
struct NerSpan {
  std::size_t start = 0;  // byte offsets into the text, on character boundaries
  std::size_t end = 0;    // exclusive
  float score = 0;
  std::uint8_t tag = 0;
};

// Name spans in ascending order of start, non-overlapping; never fails (a
// missing model, a blank text or any failure yields fewer or no spans).
[[nodiscard]] std::vector<NerSpan> ner_detect_names(std::string_view text);

// True when the built-in model loaded; the first call loads it.
[[nodiscard]] bool ner_model_available();

// True when a model is built in and a runtime was found, yet no session
// could be made from them. Deep scan then cannot look for names at all, and
// a call that asked for it must fail rather than pass the text off as one
// without names. A build without a model, or a machine without a runtime,
// is not this: there the engine answers unavailable and the caller is told
// before it asks. The first call loads the model.
[[nodiscard]] bool ner_model_failed();

}  // namespace pellorin
