/*
 * Finds name spans in a text. It splits the text into windows and encodes them outside the session
 * lock, then under that lock gets the special ids and classifies the windows batch by batch
 * through run_session. Finally it resolves overlapping spans and collects the entities.
 * run_session wraps the batch's buffers as tensors and copies the float output out.
 */
#include "ner/ner_detect.h"

#include "core/utf8.h"
#include "ner/ner_batch.h"
#include "ner/ner_encoding.h"
#include "ner/ner_spans.h"
#include "ner/ner_state.h"
#include "ner/ner_windows.h"

namespace pellorin {
namespace {

// One model run over a batch: tensors over the batch's own buffers, the
// output copied out (a few dozen kilobytes) so the runtime's value can go.
Expected<NerLogits> run_session(const onnx::Session& session, NerBatch& batch) {
  // Rows by columns matches the row-major layout that ner_build_batch gave both buffers.
  const std::int64_t shape[2] = {static_cast<std::int64_t>(batch.rows), static_cast<std::int64_t>(batch.columns)};
  auto ids = onnx::tensor_over(batch.input_ids, shape);
  if (!ids) return std::unexpected(ids.error());
  auto mask = onnx::tensor_over(batch.attention_mask, shape);
  if (!mask) return std::unexpected(mask.error());
  auto output = session.run({"input_ids", "attention_mask"}, {ids->get(), mask->get()}, "logits");
  if (!output) return std::unexpected(output.error());
  auto view = onnx::read_float_tensor(output->get());
  if (!view) return std::unexpected(view.error());
  // The values are copied so the runtime's output value can be released when this returns.
  return NerLogits{std::move(view->shape), std::vector<float>(view->values.begin(), view->values.end())};
}

}  // namespace

bool ner_model_available() { return ner_state().available(); }

bool ner_model_failed() { return ner_state().load() == NerLoad::Failed; }

std::vector<NerSpan> ner_detect_names(std::string_view text) {
  const NerState& state = ner_state();
  // A missing model or blank text returns empty before any tokenizing.
  if (!state.available() || utf8::trim(text).empty()) return {};

  std::vector<NerEncodedWindow> encoded;
  for (const NerWindow& w : ner_split_windows(text, ner_token_count, kNerWindowTokens, kNerMaxWindows)) {
    // A window that fails to encode is dropped; the others still run.
    if (auto e = ner_encode_window(text, w)) encoded.push_back(std::move(*e));
  }

  std::vector<NerSpan> spans;
  const bool ran = state.run_locked([&](const onnx::Session& session) {
    const std::optional<NerSpecialIds> ids = ner_special_ids();
    if (!ids) return;
    spans = ner_classify_windows(encoded, *ids, [&](NerBatch& batch) { return run_session(session, batch); });
  });
  // A refused run_locked yields no spans. Missing special ids leave spans empty while ran stays
  // true.
  if (!ran) return {};
  return ner_collect_entities(text, ner_resolve_overlaps(std::move(spans)));
}

}  // namespace pellorin
