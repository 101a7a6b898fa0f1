#include "ner/ner_state.h"

#include "ner/ner_resources.h"

namespace pellorin {

NerState::NerState(onnx::Environment env, onnx::Session session)
    : env_(std::make_unique<onnx::Environment>(std::move(env))),
      session_(std::make_unique<onnx::Session>(std::move(session))),
      load_(NerLoad::Loaded) {}

std::unique_ptr<NerState> load_ner_model(std::span<const std::byte> model) {
  // Without a model there is nothing to run, so no runtime threads start.
  if (model.empty()) return std::make_unique<NerState>(NerLoad::NoModel);
  if (onnx::api() == nullptr) return std::make_unique<NerState>(NerLoad::NoRuntime);
  auto env = onnx::Environment::create();
  if (!env) return std::make_unique<NerState>(NerLoad::Failed);
  auto session = onnx::Session::from_bytes(*env, model, kNerOptimizationLevel);
  if (!session) return std::make_unique<NerState>(NerLoad::Failed);
  return std::make_unique<NerState>(std::move(*env), std::move(*session));
}

const NerState& ner_state() {
  static const NerState* const state = [] {
    std::unique_ptr<NerState> loaded = load_ner_model(ner_builtin_model());
    // The session parsed the model into weights of its own; the embedded
    // bytes are not read again.
    if (loaded->available()) ner_release_builtin_model_pages();
    return loaded.release();
  }();
  return *state;
}

}  // namespace pellorin
