// The process-wide name-model state: whether the built-in model loaded and,
// when it did, its session behind a lock.
//
//   const NerState& state = ner_state();     // first call loads the model
//   if (state.available()) state.run_locked([&](const onnx::Session& s) { ... });
//
// Loading happens once per process, on the first call from any thread
// (concurrent first callers wait for it); a failed load is final. The
// session runs one inference at a time: run_locked serialises callers and
// refuses for good once a holder unwound (see BreakableMutex).
//
// Lifetime: the state is created on first use and deliberately never
// destroyed, so no ONNX Runtime object is released during static
// destruction, when the runtime's own globals may already be gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "ner/breakable_mutex.h"
#include "ner/onnx_runtime.h"

namespace pellorin {

// ONNX Runtime's graph optimisation level for the name model (basic,
// extended and layout optimisations).
inline constexpr int kNerOptimizationLevel = 3;

// Why a state has no session, or that it has one.
enum class NerLoad : std::uint8_t {
  Loaded,
  NoModel,    // nothing built in: deep scan has nothing to look with
  NoRuntime,  // no loadable ONNX Runtime on this machine
  Failed,     // a model and a runtime, yet no session (a broken model, memory or threads refused)
};

class NerState {
 public:
  NerState() = default;  // unavailable: no model
  explicit NerState(NerLoad why) : load_(why) {}
  NerState(onnx::Environment env, onnx::Session session);

  [[nodiscard]] bool available() const noexcept { return session_ != nullptr; }
  [[nodiscard]] NerLoad load() const noexcept { return load_; }

  // Runs `work` with the session under the lock. False (and `work` not run)
  // when unavailable or when the lock is broken.
  template <typename Work>
  bool run_locked(Work&& work) const {
    if (!available()) return false;
    return mutex_.run_locked([&] { work(*session_); });
  }

 private:
  std::unique_ptr<onnx::Environment> env_;  // outlives the session
  std::unique_ptr<onnx::Session> session_;
  NerLoad load_ = NerLoad::NoModel;
  mutable BreakableMutex mutex_;
};

// Builds a state from model bytes: environment, session options at
// kNerOptimizationLevel, session from memory. Any failure gives an
// unavailable state that says which step failed (empty bytes: NoModel).
[[nodiscard]] std::unique_ptr<NerState> load_ner_model(std::span<const std::byte> model);

// The state of the built-in model, loaded on the first call.
[[nodiscard]] const NerState& ner_state();

}  // namespace pellorin
