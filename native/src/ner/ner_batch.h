// Running encoded windows through the model, eight at a time.
//
//   auto spans = ner_classify_windows(encoded, special_ids, runner);
//
// Each batch is one model run over "input_ids" and "attention_mask" of
// shape [windows, K], K = 2 + the longest window of the batch: per row
// "[CLS]", the window's ids, "[SEP]", then "[PAD]" up to K; the mask is 1
// for the real positions and 0 for the padding. Token j of a window reads
// the logits at position j + 1.
//
// The runner is the model session in the engine and a fake in tests, so
// batching, padding and the handling of unusable output are testable
// without a model. A batch whose run fails or whose logits are unusable
// contributes nothing; the next batch still runs.
//
// Thread safety: pure apart from the runner, which is called on the
// caller's thread, once per batch, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/engine_error.h"
#include "ner/ner_detect.h"
#include "ner/ner_encoding.h"

namespace pellorin {

inline constexpr std::size_t kNerBatchWindows = 8;

struct NerBatch {
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::vector<std::int64_t> input_ids;  // rows * columns, row-major
  std::vector<std::int64_t> attention_mask;
};

// The model's output for one batch: a shape and its elements, row-major.
struct NerLogits {
  std::vector<std::int64_t> shape;
  std::vector<float> values;
};

using NerBatchRunner = std::function<Expected<NerLogits>(NerBatch&)>;

// The model input for `windows` (at least one).
[[nodiscard]] NerBatch ner_build_batch(std::span<const NerEncodedWindow> windows, const NerSpecialIds& ids);

// True when any dimension of `shape` is 0.
[[nodiscard]] bool has_zero_dim(std::span<const std::int64_t> shape) noexcept;

// True when `logits` can be read for `batch`: rank 3, at least nine classes,
// no zero dimension, at least the batch's rows and columns, and as many
// values as the shape says.
[[nodiscard]] bool ner_logits_usable(const NerLogits& logits, const NerBatch& batch) noexcept;

// The token predictions of row `row` (window `window`): each token with a
// non-empty byte range, moved to text offsets, with the tag and score of
// its logits. `logits` must be usable for the batch.
[[nodiscard]] std::vector<NerSpan> ner_row_predictions(const NerLogits& logits, std::size_t row,
                                                       const NerEncodedWindow& window);

// Name spans of all windows: merged per window at kNerMinScore, in window
// order, not yet resolved against each other.
[[nodiscard]] std::vector<NerSpan> ner_classify_windows(std::span<const NerEncodedWindow> windows,
                                                        const NerSpecialIds& ids, const NerBatchRunner& run);

}  // namespace pellorin
