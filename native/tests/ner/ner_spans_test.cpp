// Softmax, merging, overlap resolution and the letter test, against tables
// of cases and (for overlaps) a slow reference on random spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ner/ner_spans.h"

namespace pellorin {
namespace {

// NaN and infinity are used to check how non-finite logits are handled.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Nine logits: 0 everywhere except `value` at `cls`.
std::vector<float> one_hot(std::size_t cls, float value) {
  // kNerClasses is nine: one logit per class.
  std::vector<float> l(kNerClasses, 0.0f);
  l[cls] = value;
  return l;
}

TEST(NerSoftmax, TagAndScore) {
  // This is the softmax of a 5 against eight zeros: e^5 / (e^5 + 8) ≈ 148.41 / 156.41 ≈ 0.949.
  const float p_win = std::exp(5.0f) / (std::exp(5.0f) + 8.0f);
  struct Case {
    const char* name;
    std::vector<float> logits;
    std::uint8_t tag;
    float score;
  };
  // Class 1 maps to start, class 2 to continuation, and classes 0 and 8 to Other. On a tie the
  // lower class wins. A logit of 1000 must not overflow: e^1000 exceeds float range, yet the score
  // comes out as 1. Logits past the ninth are ignored, while a non-finite logit or fewer than nine
  // logits give kNerTagNone with score 0.
  const Case cases[] = {
      {"class 1 is a name start", one_hot(1, 5), kNerTagStart, p_win},
      {"class 2 is a continuation", one_hot(2, 5), kNerTagContinuation, p_win},
      {"class 0 is other", one_hot(0, 5), kNerTagOther, p_win},
      {"class 8 is other", one_hot(8, 5), kNerTagOther, p_win},
      {"all equal: class 0 wins the tie", std::vector<float>(9, 0.3f), kNerTagOther, 1.0f / 9},
      {"tie of 1 and 2: the lower class wins", {0, 4, 4, 0, 0, 0, 0, 0, 0}, kNerTagStart,
       std::exp(4.0f) / (2 * std::exp(4.0f) + 7)},
      {"huge logits do not overflow", {0, 1000, 0, 0, 0, 0, 0, 0, 0}, kNerTagStart, 1.0f},
      {"only the first nine count", {0, 5, 0, 0, 0, 0, 0, 0, 0, 100}, kNerTagStart, p_win},
      {"NaN gives none", {0, kNaN, 0, 0, 0, 0, 0, 0, 0}, kNerTagNone, 0.0f},
      {"infinity gives none", {0, kInf, 0, 0, 0, 0, 0, 0, 0}, kNerTagNone, 0.0f},
      {"fewer than nine gives none", {0, 5, 0}, kNerTagNone, 0.0f},
  };
  for (const Case& c : cases) {
    const NerTagScore ts = ner_softmax(c.logits);
    EXPECT_EQ(ts.tag, c.tag) << c.name;
    EXPECT_NEAR(ts.score, c.score, 1e-6) << c.name;
  }
}

// Token predictions at consecutive 6-byte slots: token i covers [6i, 6i+5).
std::vector<NerSpan> tokens(const std::vector<std::pair<std::uint8_t, float>>& tags_scores) {
  std::vector<NerSpan> out;
  for (std::size_t i = 0; i < tags_scores.size(); ++i)
    out.push_back({6 * i, 6 * i + 5, tags_scores[i].second, tags_scores[i].first});
  return out;
}

struct Range {
  std::size_t start, end;
  float score;
};

TEST(NerMerge, StartsContinuationsAndThreshold) {
  constexpr std::uint8_t S = kNerTagStart, C = kNerTagContinuation, O = kNerTagOther, N = kNerTagNone;
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, float>> tokens;
    std::vector<Range> spans;
  };
  // A span's score is its lowest token score, and if that falls below the threshold the whole span
  // is dropped: 0.84 removes "S C C", while 0.85 itself is kept. A continuation after Other opens
  // a span, and a second start opens a new one. A None token closes the span, and the continuation
  // after it starts a fresh one at 12. In the low-start case, min(0.5, 0.99) drops the first span,
  // and the start at 18 survives on its own.
  const Case cases[] = {
      {"start and two continuations: the lowest score", {{S, 0.99f}, {C, 0.95f}, {C, 0.90f}}, {{0, 17, 0.90f}}},
      {"one uncertain token drops the name", {{S, 0.99f}, {C, 0.95f}, {C, 0.84f}}, {}},
      {"the threshold itself is kept", {{S, 0.85f}}, {{0, 5, 0.85f}}},
      {"a continuation without a start opens a span", {{O, 0.99f}, {C, 0.95f}, {C, 0.97f}}, {{6, 17, 0.95f}}},
      {"another class separates two names", {{S, 0.99f}, {O, 0.99f}, {S, 0.98f}}, {{0, 5, 0.99f}, {12, 17, 0.98f}}},
      {"two starts are two names", {{S, 0.99f}, {S, 0.97f}}, {{0, 5, 0.99f}, {6, 11, 0.97f}}},
      {"an unscored token closes the span", {{S, 0.99f}, {N, 0.0f}, {C, 0.9f}}, {{0, 5, 0.99f}, {12, 17, 0.9f}}},
      {"a low start is dropped, the next name kept", {{S, 0.5f}, {C, 0.99f}, {O, 0.9f}, {S, 0.9f}}, {{18, 23, 0.9f}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    // The threshold is passed in explicitly, as kNerMinScore.
    const std::vector<NerSpan> got = ner_merge_spans(tokens(c.tokens), kNerMinScore);
    ASSERT_EQ(got.size(), c.spans.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].start, c.spans[i].start) << c.name;
      EXPECT_EQ(got[i].end, c.spans[i].end) << c.name;
      EXPECT_FLOAT_EQ(got[i].score, c.spans[i].score) << c.name;
    }
  }
}

TEST(NerMerge, EmptyTokenRangesMakeNoSpan) {
  // A zero-length token range like [4, 4) makes no span, however high its score, so only [9, 12)
  // survives.
  const std::vector<NerSpan> predictions = {{4, 4, 0.99f, kNerTagStart}, {9, 12, 0.99f, kNerTagStart}};
  const std::vector<NerSpan> got = ner_merge_spans(predictions, kNerMinScore);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].start, 9u);
}

// Straight from the definition: best score first (then earliest start),
// keep what overlaps nothing kept, order by start.
std::vector<NerSpan> reference_resolve(std::vector<NerSpan> spans) {
  std::erase_if(spans, [](const NerSpan& s) { return s.end <= s.start; });
  std::stable_sort(spans.begin(), spans.end(), [](const NerSpan& a, const NerSpan& b) {
    return a.score != b.score ? a.score > b.score : a.start < b.start;
  });
  std::vector<NerSpan> kept;
  for (const NerSpan& s : spans) {
    const bool overlaps =
        std::any_of(kept.begin(), kept.end(), [&](const NerSpan& k) { return s.start < k.end && k.start < s.end; });
    if (!overlaps) kept.push_back(s);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const NerSpan& a, const NerSpan& b) { return a.start < b.start; });
  return kept;
}

TEST(NerOverlaps, Cases) {
  struct Case {
    const char* name;
    std::vector<Range> in;
    std::vector<Range> out;
  };
  // For "a removed span does not block others", [7,12) at 0.99 is kept first and [4,8) overlaps it
  // and is dropped. [0,6) is checked only against kept spans, so it stays.
  const Case cases[] = {
      {"the better score wins", {{0, 10, 0.9f}, {5, 15, 0.95f}}, {{5, 15, 0.95f}}},
      {"equal scores: the earlier start wins", {{5, 15, 0.9f}, {0, 10, 0.9f}}, {{0, 10, 0.9f}}},
      {"touching spans do not overlap", {{5, 10, 0.9f}, {0, 5, 0.95f}}, {{0, 5, 0.95f}, {5, 10, 0.9f}}},
      {"a contained span loses to its container", {{0, 20, 0.99f}, {5, 8, 0.9f}}, {{0, 20, 0.99f}}},
      {"a best middle span removes both neighbours",
       {{0, 6, 0.9f}, {5, 11, 0.99f}, {10, 16, 0.9f}},
       {{5, 11, 0.99f}}},
      {"a removed span does not block others", {{0, 6, 0.9f}, {4, 8, 0.95f}, {7, 12, 0.99f}}, {{0, 6, 0.9f}, {7, 12, 0.99f}}},
      {"empty spans are dropped", {{3, 3, 0.99f}, {0, 5, 0.9f}}, {{0, 5, 0.9f}}},
  };
  for (const Case& c : cases) {
    std::vector<NerSpan> in;
    // The tag is set to 0 in every input here.
    for (const Range& r : c.in) in.push_back({r.start, r.end, r.score, 0});
    const std::vector<NerSpan> got = ner_resolve_overlaps(in);
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].start, c.out[i].start) << c.name;
      EXPECT_EQ(got[i].end, c.out[i].end) << c.name;
    }
  }
}

TEST(NerOverlaps, MatchesTheReferenceOnRandomSpans) {
  // A fixed seed makes every run see the same spans. Lengths run from 0 to 12, so empty spans
  // occur, and up to 40 spans over starts 0 to 100 make overlaps frequent.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::vector<NerSpan> spans(std::uniform_int_distribution<int>(0, 40)(rng));
    for (NerSpan& s : spans) {
      s.start = std::uniform_int_distribution<std::size_t>(0, 100)(rng);
      s.end = s.start + std::uniform_int_distribution<std::size_t>(0, 12)(rng);
      // Few distinct scores, so ties are common.
      s.score = 0.85f + 0.03f * static_cast<float>(std::uniform_int_distribution<int>(0, 4)(rng));
    }
    const std::vector<NerSpan> want = reference_resolve(spans);
    const std::vector<NerSpan> got = ner_resolve_overlaps(spans);
    ASSERT_EQ(got.size(), want.size()) << "round " << round;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].start, want[i].start) << "round " << round;
      ASSERT_EQ(got[i].end, want[i].end) << "round " << round;
      ASSERT_EQ(got[i].score, want[i].score) << "round " << round;
    }
  }
}

// The cases show what plausible means: after trimming white space (no-break space included), the
// text needs more than one character and at least one alphabetic character, which may be
// non-ASCII. "A1" and "1A" pass, while "Q", "42" and "--" fail.
TEST(NerLetters, PlausibleNameTexts) {
  struct Case {
    const char* text;
    bool plausible;
  };
  const Case cases[] = {
      {"Ed", true},
      {" Ed\t", true},
      {"Q", false},
      {" Q ", false},
      {"Q\u00A0", false},  // no-break space is trimmed too
      {"42", false},
      {"4-2", false},
      {"--", false},
      {"\u00D7\u00F7", false},  // multiplication and division signs: above U+00AA, not letters
      {"Zo\u00EB", true},
      {"\u0396\u03C9\u03AE", true},  // Greek, no ASCII letter at all
      {"\u00AA1", true},             // U+00AA itself is alphabetic
      {"A1", true},
      {"1A", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_letter(c.text), c.plausible) << c.text;
}

TEST(NerLetters, CollectKeepsOnlyPlausibleSpansInsideTheText) {
  // The text is 25 bytes long, and ë occupies bytes 23 to 24. So [21, 24) ends inside ë and [24,
  // 30) runs past the end, and both are dropped along with the implausible "Q" and "42".
  const std::string text = "Ed met Q and 42 with Zo\u00EB";
  const std::vector<NerSpan> spans = {
      {0, 2, 0.9f, 0},    // "Ed"
      {7, 8, 0.9f, 0},    // "Q"
      {13, 15, 0.9f, 0},  // "42"
      {21, 24, 0.9f, 0},  // "Zo" + half of the ë: not on a character boundary
      {21, 25, 0.9f, 0},  // "Zoë"
      {24, 30, 0.9f, 0},  // beyond the text
  };
  // ner_collect_entities keeps only spans that pass has_letter, lie within the text and fall on
  // character boundaries.
  const std::vector<NerSpan> got = ner_collect_entities(text, spans);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(text.substr(got[0].start, got[0].end - got[0].start), "Ed");
  EXPECT_EQ(text.substr(got[1].start, got[1].end - got[1].start), "Zo\u00EB");
}

}  // namespace
}  // namespace pellorin
