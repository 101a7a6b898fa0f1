/*
 * Builds padded model input for groups of encoded windows, checks the shape of the model's logits
 * before anything reads them, and turns each row's logits into token predictions at text offsets.
 * ner_classify_windows drives the rest: for each chunk of at most kNerBatchWindows windows it
 * builds a batch, calls the runner once, and skips the chunk when the run fails or its logits are
 * unusable.
 */
#include "ner/ner_batch.h"

#include <algorithm>

#include "ner/ner_spans.h"

namespace pellorin {

NerBatch ner_build_batch(std::span<const NerEncodedWindow> windows, const NerSpecialIds& ids) {
  NerBatch batch;
  batch.rows = windows.size();
  std::size_t longest = 0;
  for (const NerEncodedWindow& w : windows) longest = std::max(longest, w.ids.size());
  // Two extra columns hold [CLS] and [SEP]. With windows of 3 and 5 ids there are 7 columns; the
  // 3-id row is [CLS], its ids, [SEP] at index 4, [PAD] at 5 and 6, with mask 1 over its first 5
  // positions.
  batch.columns = longest + 2;
  batch.input_ids.assign(batch.rows * batch.columns, ids.pad);
  batch.attention_mask.assign(batch.rows * batch.columns, 0);
  for (std::size_t r = 0; r < batch.rows; ++r) {
    const auto row_ids = std::span(batch.input_ids).subspan(r * batch.columns, batch.columns);
    const auto row_mask = std::span(batch.attention_mask).subspan(r * batch.columns, batch.columns);
    const std::vector<std::int64_t>& window_ids = windows[r].ids;
    row_ids[0] = ids.cls;
    std::copy(window_ids.begin(), window_ids.end(), row_ids.begin() + 1);
    row_ids[window_ids.size() + 1] = ids.sep;
    std::fill_n(row_mask.begin(), window_ids.size() + 2, 1);
  }
  return batch;
}

bool has_zero_dim(std::span<const std::int64_t> shape) noexcept {
  return std::ranges::find(shape, 0) != shape.end();
}

bool ner_logits_usable(const NerLogits& logits, const NerBatch& batch) noexcept {
  const auto& shape = logits.shape;
  if (shape.size() != 3 || has_zero_dim(shape)) return false;
  // Negative dimensions are rejected before the casts to size_t, and at least kNerClasses classes
  // are required because ner_softmax reads that many per position.
  if (shape[0] < 0 || shape[1] < 0 || shape[2] < static_cast<std::int64_t>(kNerClasses)) return false;
  // A model that answers with fewer rows or positions than it was given
  // would otherwise have us read past its output.
  if (static_cast<std::size_t>(shape[0]) < batch.rows || static_cast<std::size_t>(shape[1]) < batch.columns)
    return false;
  // The values must fill the shape exactly, so every index derived from the shape stays inside
  // them.
  const std::size_t count =
      static_cast<std::size_t>(shape[0]) * static_cast<std::size_t>(shape[1]) * static_cast<std::size_t>(shape[2]);
  return logits.values.size() == count;
}

std::vector<NerSpan> ner_row_predictions(const NerLogits& logits, std::size_t row, const NerEncodedWindow& window) {
  const auto positions = static_cast<std::size_t>(logits.shape[1]);
  const auto classes = static_cast<std::size_t>(logits.shape[2]);
  const std::span<const float> values(logits.values);
  std::vector<NerSpan> predictions;
  predictions.reserve(window.offsets.size());
  // Position 0 holds [CLS], so token j reads position j + 1, which must exist in the output.
  for (std::size_t j = 0; j < window.offsets.size() && j + 1 < positions; ++j) {
    const auto [start, end] = window.offsets[j];
    if (end <= start) continue;
    // The row's stride is positions × classes. Only the first kNerClasses values of each position
    // are read, even when the model gives more classes.
    const NerTagScore ts = ner_softmax(values.subspan((row * positions + j + 1) * classes, kNerClasses));
    // Offsets are relative to the window, so the window's start turns them into offsets in the
    // whole text.
    predictions.push_back({window.start + start, window.start + end, ts.score, ts.tag});
  }
  return predictions;
}

std::vector<NerSpan> ner_classify_windows(std::span<const NerEncodedWindow> windows, const NerSpecialIds& ids,
                                          const NerBatchRunner& run) {
  std::vector<NerSpan> spans;
  // 19 windows run as chunks of 8, 8 and 3.
  for (std::size_t first = 0; first < windows.size(); first += kNerBatchWindows) {
    const auto part = windows.subspan(first, std::min(kNerBatchWindows, windows.size() - first));
    NerBatch batch = ner_build_batch(part, ids);
    const Expected<NerLogits> logits = run(batch);
    if (!logits || !ner_logits_usable(*logits, batch)) continue;
    for (std::size_t r = 0; r < part.size(); ++r) {
      const std::vector<NerSpan> merged = ner_merge_spans(ner_row_predictions(*logits, r, part[r]), kNerMinScore);
      spans.insert(spans.end(), merged.begin(), merged.end());
    }
  }
  return spans;
}

}  // namespace pellorin
