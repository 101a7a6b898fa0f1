// Batches of encoded windows against a fake model: the tensors it is
// given, how its output is read, and which outputs are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ner/ner_batch.h"
#include "ner/ner_spans.h"

namespace pellorin {
namespace {

// As the first test shows, 101 opens every row, 102 closes it and 0 fills the padding.
constexpr NerSpecialIds kIds{101, 102, 0};
constexpr std::int64_t kName = 7;    // a name start, probability 0.99
constexpr std::int64_t kWord = 5;    // an ordinary word
constexpr std::int64_t kSpread = 9;  // marks where each window starts in the fake's output

// A window whose tokens are `ids`, token i covering bytes [10i, 10i + 4)
// after `start`.
NerEncodedWindow window(std::size_t start, std::vector<std::int64_t> ids) {
  NerEncodedWindow w;
  w.start = start;
  w.ids = std::move(ids);
  // Offsets are relative to the window: token 2 of a window at 1000 yields a span starting at
  // 1020.
  for (std::size_t i = 0; i < w.ids.size(); ++i) w.offsets.push_back({10 * i, 10 * i + 4});
  return w;
}

// A model that answers like the test model: class 1 with probability 0.99
// for kName, class 0 for everything else; `classes` logits per position.
// It records the batches it saw.
struct FakeModel {
  std::size_t classes = kNerClasses;
  std::vector<NerBatch> seen;

  Expected<NerLogits> operator()(NerBatch& batch) {
    seen.push_back(batch);
    // Shape rows × columns × classes, with every logit 0 to begin with.
    NerLogits out{{static_cast<std::int64_t>(batch.rows), static_cast<std::int64_t>(batch.columns),
                   static_cast<std::int64_t>(classes)},
                  std::vector<float>(batch.rows * batch.columns * classes, 0.0f)};
    // exp(logit) is 792; against eight other logits of 0 the softmax gives 792 / (792 + 8) = 0.99.
    const float name_logit = std::log(8 * 0.99f / 0.01f);
    for (std::size_t p = 0; p < batch.rows * batch.columns; ++p) {
      const bool masked = batch.attention_mask[p] == 0;
      // Padding and every token other than kName raise class 0, so only unmasked kName tokens read
      // as a name.
      out.values[p * classes + (batch.input_ids[p] == kName && !masked ? 1 : 0)] = name_logit;
    }
    return out;
  }
};

std::vector<std::size_t> starts(const std::vector<NerSpan>& spans) {
  std::vector<std::size_t> out;
  for (const NerSpan& s : spans) out.push_back(s.start);
  return out;
}

TEST(NerBatch, RowsArePaddedToTheLongestWindow) {
  const std::vector<NerEncodedWindow> windows = {window(0, {11, 12, 13}), window(50, {14}), window(90, {})};
  const NerBatch b = ner_build_batch(windows, kIds);
  EXPECT_EQ(b.rows, 3u);
  // The longest window has 3 tokens; with the two special tokens the rows are 5 wide, and the
  // empty window is only 101, 102.
  EXPECT_EQ(b.columns, 5u);
  EXPECT_EQ(b.input_ids, (std::vector<std::int64_t>{101, 11, 12, 13, 102,  //
                                                    101, 14, 102, 0, 0,    //
                                                    101, 102, 0, 0, 0}));
  EXPECT_EQ(b.attention_mask, (std::vector<std::int64_t>{1, 1, 1, 1, 1,  //
                                                         1, 1, 1, 0, 0,  //
                                                         1, 1, 0, 0, 0}));
}

TEST(NerBatch, EightWindowsPerRunInOrder) {
  // Ten windows; the name sits at a different token in each, and the
  // windows differ in length, so rows of both batches carry padding.
  std::vector<NerEncodedWindow> windows;
  std::vector<std::size_t> expected;
  for (std::size_t w = 0; w < 10; ++w) {
    // Lengths run 1, 4, 7, 3…; for w = 1 the name is token 1, expected at 1000 + 10 = 1010.
    std::vector<std::int64_t> ids(1 + (w * 3) % 7, kWord);
    const std::size_t at = w % ids.size();
    ids[at] = kName;
    windows.push_back(window(1000 * w, ids));
    expected.push_back(1000 * w + 10 * at);
  }
  FakeModel model;
  const auto spans = ner_classify_windows(windows, kIds, std::ref(model));
  EXPECT_EQ(starts(spans), expected);
  // Ten windows at eight per run make two runs, of 8 and 2 rows.
  ASSERT_EQ(model.seen.size(), 2u);
  EXPECT_EQ(model.seen[0].rows, 8u);
  EXPECT_EQ(model.seen[1].rows, 2u);
  std::size_t longest_first = 0;
  for (std::size_t w = 0; w < 8; ++w) longest_first = std::max(longest_first, windows[w].ids.size());
  EXPECT_EQ(model.seen[0].columns, longest_first + 2);
  EXPECT_EQ(model.seen[1].columns, std::max(windows[8].ids.size(), windows[9].ids.size()) + 2);
}

TEST(NerBatch, TokensWithoutBytesAreSkippedButKeepTheirPosition) {
  NerEncodedWindow w = window(0, {kName, kWord, kName});
  w.offsets[0] = {0, 0};  // a token that stands for no text
  FakeModel model;
  const auto spans = ner_classify_windows(std::vector{w}, kIds, std::ref(model));
  // Token 0 has no bytes and is dropped; token 2 is still read from its own position and gives
  // byte 20.
  EXPECT_EQ(starts(spans), (std::vector<std::size_t>{20}));
}

TEST(NerBatch, AFailedRunSkipsOnlyItsBatch) {
  std::vector<NerEncodedWindow> windows;
  for (std::size_t w = 0; w < 9; ++w) windows.push_back(window(100 * w, {kName}));
  FakeModel model;
  int calls = 0;
  const NerBatchRunner failing_first = [&](NerBatch& b) -> Expected<NerLogits> {
    if (calls++ == 0) return engine_error(EngineErrorKind::Internal, "run failed");
    return model(b);
  };
  // The failed first run covers windows 0 to 7, so only window 8, at 800, yields a span.
  EXPECT_EQ(starts(ner_classify_windows(windows, kIds, failing_first)), (std::vector<std::size_t>{800}));
}

TEST(NerBatch, UnusableLogitsContributeNothing) {
  const std::vector<NerEncodedWindow> windows = {window(0, {kName, kWord}), window(100, {kName})};
  struct Case {
    const char* name;
    std::function<void(NerLogits&)> damage;
    bool usable;
  };
  // Drops every value whose index mod 9 is 8, one class per position, and sets the class dimension
  // to 8.
  const auto drop_last_class = [](NerLogits& l) {
    std::vector<float> v;
    for (std::size_t i = 0; i < l.values.size(); ++i)
      if (i % 9 != 8) v.push_back(l.values[i]);
    l.values = v;
    l.shape[2] = 8;
  };
  // Only the undamaged output is usable; any other change to shape or value count discards the
  // whole batch.
  const Case cases[] = {
      {"as produced", [](NerLogits&) {}, true},
      {"rank 2", [](NerLogits& l) { l.shape = {l.shape[0], l.shape[1] * l.shape[2]}; }, false},
      {"rank 4", [](NerLogits& l) { l.shape.push_back(1); }, false},
      {"eight classes", drop_last_class, false},
      {"a zero dimension", [](NerLogits& l) { l.shape[0] = 0; l.values.clear(); }, false},
      {"fewer rows than windows",
       [](NerLogits& l) {
         l.shape[0] = 1;
         l.values.resize(l.values.size() / 2);
       },
       false},
      {"fewer positions than the batch", [](NerLogits& l) { l.shape[1] -= 1; l.values.resize(2 * l.shape[1] * 9); },
       false},
      {"values missing", [](NerLogits& l) { l.values.pop_back(); }, false},
  };
  for (const Case& c : cases) {
    FakeModel model;
    const NerBatchRunner damaged = [&](NerBatch& b) -> Expected<NerLogits> {
      auto l = model(b);
      c.damage(*l);
      return l;
    };
    const auto spans = ner_classify_windows(windows, kIds, damaged);
    // A usable batch yields one span per window, from its single kName token.
    EXPECT_EQ(spans.size(), c.usable ? 2u : 0u) << c.name;
  }
}

TEST(NerBatch, ExtraClassesAreIgnored) {
  FakeModel model;
  model.classes = 12;
  const std::vector<NerEncodedWindow> windows = {window(0, {kWord, kName}), window(100, {kName, kWord, kWord})};
  // With twelve classes the name is still found: token 1 of the first window at 10, token 0 of the
  // second at 100.
  EXPECT_EQ(starts(ner_classify_windows(windows, kIds, std::ref(model))), (std::vector<std::size_t>{10, 100}));
}

TEST(NerBatch, ZeroDimensions) {
  struct Case {
    std::vector<std::int64_t> shape;
    bool zero;
  };
  // An empty shape has no zero dimension.
  const Case cases[] = {{{2, 3, 9}, false}, {{0, 3, 9}, true}, {{2, 0, 9}, true}, {{2, 3, 0}, true}, {{}, false}};
  for (const Case& c : cases) EXPECT_EQ(has_zero_dim(c.shape), c.zero) << ::testing::PrintToString(c.shape);
}

}  // namespace
}  // namespace pellorin
