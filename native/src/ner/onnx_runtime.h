// A thin RAII layer over the ONNX Runtime C API: exactly what the name
// model needs and nothing more.
//
//   auto env = onnx::Environment::create();               // global thread pools
//   auto session = onnx::Session::from_bytes(*env, model, 3);
//   const std::int64_t shape[] = {rows, columns};
//   auto ids = onnx::tensor_over(id_buffer, shape);        // no copy
//   auto mask = onnx::tensor_over(mask_buffer, shape);
//   auto out = session->run({"input_ids", "attention_mask"}, {ids->get(), mask->get()}, "logits");
//   auto logits = onnx::read_float_tensor(out->get());     // a view into *out
//
// Every OrtXxx handle we own has a deleter and a unique_ptr alias here
// (they are only ever made once api() answered, so they may call it);
// nothing else in the engine calls Release* by hand. Errors are values
// (EngineError of kind Internal carrying ONNX Runtime's message); nothing
// throws.
//
// Thread safety: an Environment and a Session may be shared; ONNX Runtime
// allows concurrent Run calls on one session, although the name model runs
// one at a time under its own lock. Tensors over caller buffers must not
// outlive those buffers.
#pragma once

#include <onnxruntime_c_api.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "core/engine_error.h"

namespace pellorin::onnx {

// The file the runtime is opened from (the name the library gives itself).
inline constexpr const char* kRuntimeLibraryName = "libonnxruntime.so.1";

// The API table of ONNX Runtime, or nullptr when the runtime is missing,
// does not load, or is older than the headers we were built with. The
// first call opens the library (kRuntimeLibraryName beside the object that
// holds the engine, then the system's library search) and the answer holds
// for the rest of the process. The engine never links the runtime, so
// nothing of it is loaded until a model needs it.
[[nodiscard]] const OrtApi* api() noexcept;

struct StatusDeleter {
  void operator()(OrtStatus* p) const noexcept { api()->ReleaseStatus(p); }
};
struct EnvDeleter {
  void operator()(OrtEnv* p) const noexcept { api()->ReleaseEnv(p); }
};
struct ThreadingOptionsDeleter {
  void operator()(OrtThreadingOptions* p) const noexcept { api()->ReleaseThreadingOptions(p); }
};
struct SessionOptionsDeleter {
  void operator()(OrtSessionOptions* p) const noexcept { api()->ReleaseSessionOptions(p); }
};
struct SessionDeleter {
  void operator()(OrtSession* p) const noexcept { api()->ReleaseSession(p); }
};
struct MemoryInfoDeleter {
  void operator()(OrtMemoryInfo* p) const noexcept { api()->ReleaseMemoryInfo(p); }
};
struct ValueDeleter {
  void operator()(OrtValue* p) const noexcept { api()->ReleaseValue(p); }
};
struct TensorInfoDeleter {
  void operator()(OrtTensorTypeAndShapeInfo* p) const noexcept { api()->ReleaseTensorTypeAndShapeInfo(p); }
};

using StatusPtr = std::unique_ptr<OrtStatus, StatusDeleter>;
using EnvPtr = std::unique_ptr<OrtEnv, EnvDeleter>;
using ThreadingOptionsPtr = std::unique_ptr<OrtThreadingOptions, ThreadingOptionsDeleter>;
using SessionOptionsPtr = std::unique_ptr<OrtSessionOptions, SessionOptionsDeleter>;
using SessionPtr = std::unique_ptr<OrtSession, SessionDeleter>;
using MemoryInfoPtr = std::unique_ptr<OrtMemoryInfo, MemoryInfoDeleter>;
using ValuePtr = std::unique_ptr<OrtValue, ValueDeleter>;
using TensorInfoPtr = std::unique_ptr<OrtTensorTypeAndShapeInfo, TensorInfoDeleter>;

// Takes ownership of `status`: success when it is null, else an Internal
// error with ONNX Runtime's message after `what`.
[[nodiscard]] Expected<void> check(OrtStatus* status, const char* what);

// The process's ONNX Runtime environment. Sessions created in it share its
// intra-op and inter-op thread pools instead of starting pools of their own,
// and its log messages are dropped (the engine prints nothing).
class Environment {
 public:
  [[nodiscard]] static Expected<Environment> create();
  [[nodiscard]] OrtEnv* get() const noexcept { return env_.get(); }

 private:
  explicit Environment(EnvPtr env) : env_(std::move(env)) {}
  EnvPtr env_;
};

// A session over a model held in memory. The environment must outlive it;
// the model bytes need not (ONNX Runtime parses them during creation).
class Session {
 public:
  // `optimization_level` is a GraphOptimizationLevel value (0, 1, 2, 3, 99).
  [[nodiscard]] static Expected<Session> from_bytes(const Environment& env, std::span<const std::byte> model,
                                                    int optimization_level);

  // One Run with the named inputs, in order, returning the one named output.
  [[nodiscard]] Expected<ValuePtr> run(std::initializer_list<const char*> input_names,
                                       std::initializer_list<const OrtValue*> inputs,
                                       const char* output_name) const;

 private:
  explicit Session(SessionPtr session) : session_(std::move(session)) {}
  SessionPtr session_;
};

// A 64-bit integer tensor of `shape` whose elements are `data` itself (no
// copy). `data` must hold exactly the shape's element count and outlive the
// tensor.
[[nodiscard]] Expected<ValuePtr> tensor_over(std::span<std::int64_t> data, std::span<const std::int64_t> shape);

// A float tensor's shape and a view of its elements. The view points into
// the OrtValue and lives as long as it does.
struct FloatTensorView {
  std::vector<std::int64_t> shape;
  std::span<const float> values;
};

// Error when `value` is not a tensor of 32-bit floats.
[[nodiscard]] Expected<FloatTensorView> read_float_tensor(const OrtValue* value);

}  // namespace pellorin::onnx
