// From per-token model output to name spans: softmax, merging of start and
// continuation tokens, overlap resolution and the letter test.
//
//   auto [tag, score] = ner_softmax(logits9);          // per token
//   auto spans = ner_merge_spans(predictions, kNerMinScore);  // per window
//   spans = ner_resolve_overlaps(std::move(all));      // whole text
//   spans = ner_collect_entities(text, spans);         // plausible names only
//
// Pure functions over values; any thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ner/ner_detect.h"

namespace pellorin {

// The nine classes the model scores per token; of these only "first token of
// a name" and "following token of the same name" matter here.
inline constexpr std::size_t kNerClasses = 9;
inline constexpr float kNerMinScore = 0.85f;

enum NerTag : std::uint8_t { kNerTagNone = 0, kNerTagStart = 1, kNerTagContinuation = 2, kNerTagOther = 3 };

struct NerTagScore {
  std::uint8_t tag = kNerTagNone;
  float score = 0;
};

// Softmax over the first nine of `logits` (which must hold at least nine),
// computed after subtracting the largest so large logits cannot overflow.
// The most probable class wins, the lower class on a tie; NaN or infinite
// logits give tag none with score 0.
[[nodiscard]] NerTagScore ner_softmax(std::span<const float> logits) noexcept;

// Merges one window's token predictions (in token order) into name spans:
// a start token opens a span, continuation tokens extend the open one (or
// open one when none is open), anything else closes it. A span keeps the
// lowest score of its tokens and survives only with a score of at least
// `min_score`, so one uncertain token drops the whole name.
[[nodiscard]] std::vector<NerSpan> ner_merge_spans(std::span<const NerSpan> predictions, float min_score);

// Keeps the best-scored spans that do not overlap an already kept one
// (ties: the earlier start wins), returned in order of start. Two spans
// overlap when each starts before the other ends. Empty spans (which
// merging never produces) are dropped.
[[nodiscard]] std::vector<NerSpan> ner_resolve_overlaps(std::vector<NerSpan> spans);

// True when `s`, trimmed of white space, has at least two characters and at
// least one is an ASCII letter or an alphabetic character from U+00AA up.
[[nodiscard]] bool has_letter(std::string_view s) noexcept;

// The spans of `text` whose text passes has_letter, in order. Spans that do
// not lie within `text` on character boundaries are dropped.
[[nodiscard]] std::vector<NerSpan> ner_collect_entities(std::string_view text, std::span<const NerSpan> spans);

}  // namespace pellorin
