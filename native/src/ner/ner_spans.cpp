/*
 * Turns per-token model scores into name spans in stages that callers apply in order. Softmax
 * picks a tag and confidence per token, merging joins one window's tagged tokens into scored
 * spans, and overlap resolution picks disjoint spans across all windows. Collection then keeps
 * those whose text holds a letter. Each stage takes values and returns a new vector, and no state
 * is kept between calls.
 */
#include "ner/ner_spans.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/utf8.h"

namespace pellorin {

NerTagScore ner_softmax(std::span<const float> logits) noexcept {
  if (logits.size() < kNerClasses) return {};
  float largest = logits[0];
  // Subtracting the largest makes its exponent exp(0) = 1, so for finite logits the sum is at
  // least 1.
  for (std::size_t c = 1; c < kNerClasses; ++c) largest = std::max(largest, logits[c]);
  float exps[kNerClasses];
  float sum = 0;
  for (std::size_t c = 0; c < kNerClasses; ++c) {
    exps[c] = std::exp(logits[c] - largest);
    sum += exps[c];
  }
  // Written so that a NaN sum (NaN or infinite logits) fails the test too.
  if (!(sum > 0.0f)) return {};
  std::size_t best = 0;
  for (std::size_t c = 1; c < kNerClasses; ++c)
    if (exps[c] > exps[best]) best = c;
  // Class 1 becomes start, class 2 continuation, and class 0 and classes 3 to 8 all become other.
  const auto tag = best == 1 ? kNerTagStart : best == 2 ? kNerTagContinuation : kNerTagOther;
  return {static_cast<std::uint8_t>(tag), exps[best] / sum};
}

std::vector<NerSpan> ner_merge_spans(std::span<const NerSpan> predictions, float min_score) {
  std::vector<NerSpan> spans;
  std::optional<NerSpan> open;
  const auto close = [&] {
    if (open && open->score >= min_score && open->end > open->start) spans.push_back(*open);
    open.reset();
  };
  for (const NerSpan& p : predictions) {
    if (p.tag == kNerTagStart) {
      close();
      open = NerSpan{p.start, p.end, p.score, 0};
    } else if (p.tag == kNerTagContinuation) {
      if (open) {
        open->end = std::max(open->end, p.end);
        // The weakest token sets the span's score: tokens at 0.95, 0.80 and 0.99 give 0.80, below
        // kNerMinScore.
        open->score = std::min(open->score, p.score);
      } else {
        open = NerSpan{p.start, p.end, p.score, 0};
      }
    } else {
      close();
    }
  }
  close();
  return spans;
}

std::vector<NerSpan> ner_resolve_overlaps(std::vector<NerSpan> spans) {
  std::erase_if(spans, [](const NerSpan& s) { return s.end <= s.start; });
  std::stable_sort(spans.begin(), spans.end(), [](const NerSpan& a, const NerSpan& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.start < b.start;
  });
  // Kept spans by start. They are disjoint and non-empty, so the kept span
  // with the greatest start before a candidate's end is the only one that
  // can reach into it.
  std::map<std::size_t, std::size_t> kept_ends;
  std::vector<NerSpan> kept;
  for (const NerSpan& s : spans) {
    auto after = kept_ends.lower_bound(s.end);
    // Kept [10,20) and candidate [15,30): lower_bound(30) passes start 10, whose end 20 exceeds
    // 15, so the candidate is skipped. Candidate [20,25) finds the same entry, but 20 is not above
    // 20, so it is kept.
    if (after != kept_ends.begin() && std::prev(after)->second > s.start) continue;
    kept_ends.emplace(s.start, s.end);
    kept.push_back(s);
  }
  // Kept spans are disjoint and non-empty, so their starts differ and this order is total.
  std::stable_sort(kept.begin(), kept.end(), [](const NerSpan& a, const NerSpan& b) { return a.start < b.start; });
  return kept;
}

bool has_letter(std::string_view s) noexcept {
  const std::string_view t = utf8::trim(s);
  std::size_t chars = 0;
  bool letter = false;
  for (std::size_t pos = 0; pos < t.size();) {
    const char32_t c = utf8::next(t, pos);
    ++chars;
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
        (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)))
      letter = true;
    // Returns as soon as a letter has been seen and two characters counted: "A1" passes at its
    // second character, "A" and "12" never do.
    if (letter && chars >= 2) return true;
  }
  return false;
}

std::vector<NerSpan> ner_collect_entities(std::string_view text, std::span<const NerSpan> spans) {
  std::vector<NerSpan> out;
  for (const NerSpan& s : spans) {
    // The bounds are checked first, so the substr below stays within the text.
    if (s.start > s.end || s.end > text.size() || !utf8::is_boundary(text, s.start) ||
        !utf8::is_boundary(text, s.end))
      continue;
    if (has_letter(text.substr(s.start, s.end - s.start))) out.push_back(s);
  }
  return out;
}

}  // namespace pellorin
