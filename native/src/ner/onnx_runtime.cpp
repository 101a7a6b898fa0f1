/*
 * Loads ONNX Runtime while the program runs and wraps the calls the name model needs, turning each
 * non-null OrtStatus into an engine error. api() opens the library once and caches its function
 * table, null when absent. Environment::create, tensor_over and read_float_tensor check for that
 * table first, and a Session is built from an Environment. Raw runtime objects go into owning
 * pointer types right after creation, so an early return frees them. Run takes inputs made by
 * tensor_over and returns one named output, which read_float_tensor exposes as a float view into
 * the output's own buffer.
 */
#include "ner/onnx_runtime.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace pellorin::onnx {
namespace {

using GetApiBase = const OrtApiBase* (*)();

// The folder of the object file that holds this code: the engine library,
// or the program when the engine is linked statically.
std::filesystem::path own_folder() {
  Dl_info info{};
  // dladdr on a function of this file finds the object that contains it. A failure or a nameless
  // object gives an empty path.
  if (::dladdr(reinterpret_cast<void*>(&api), &info) == 0 || info.dli_fname == nullptr ||
      info.dli_fname[0] == '\0')
    return {};
  std::error_code ec;
  // canonical resolves links so the parent is the real folder. On error the empty path sends
  // open_runtime straight to the system search.
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path() : file.parent_path();
}

// The runtime is opened, not linked: a missing or broken libonnxruntime
// must cost name recognition only, never the loading of the whole engine.
// The copy beside the engine comes first (the one it was built and shipped
// with), then the system's library search. The handle is never closed: the
// name model's session lives until the process ends.
const OrtApi* open_runtime() noexcept {
  try {
    void* handle = nullptr;
    if (const std::filesystem::path folder = own_folder(); !folder.empty())
      handle = ::dlopen((folder / kRuntimeLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) handle = ::dlopen(kRuntimeLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    const auto get_api_base = reinterpret_cast<GetApiBase>(::dlsym(handle, "OrtGetApiBase"));
    const OrtApiBase* base = get_api_base != nullptr ? get_api_base() : nullptr;
    // GetApi returns null when the opened library does not support this build's ORT_API_VERSION;
    // that null is then cached as no runtime.
    return base != nullptr ? base->GetApi(ORT_API_VERSION) : nullptr;
  } catch (...) {
    return nullptr;  // a path that cannot be built is one more missing runtime
  }
}

// ONNX Runtime would otherwise write warnings (unused initialisers, thread
// affinity) to standard error; the engine's only output line is the one for
// an unreadable file.
void drop_log_message(void*, OrtLoggingLevel, const char*, const char*, const char*, const char*) {}

Expected<void> api_present() {
  if (api() == nullptr)
    return engine_error(EngineErrorKind::Internal, "onnxruntime: not loadable, or older than this build's API");
  return {};
}

}  // namespace

const OrtApi* api() noexcept {
  // A function-local static is initialised once, even with concurrent first callers. A null result
  // is cached too, so an absent runtime is searched for only once.
  static const OrtApi* const table = open_runtime();
  return table;
}

Expected<void> check(OrtStatus* status, const char* what) {
  if (status == nullptr) return {};
  StatusPtr owned(status);
  // The message is copied into the string before `owned` releases the status at return.
  return engine_error(EngineErrorKind::Internal,
                      std::string("onnxruntime: ") + what + ": " + api()->GetErrorMessage(status));
}

Expected<Environment> Environment::create() {
  if (auto ok = api_present(); !ok) return std::unexpected(ok.error());
  const OrtApi& ort = *api();
  OrtThreadingOptions* raw_options = nullptr;
  if (auto ok = check(ort.CreateThreadingOptions(&raw_options), "threading options"); !ok)
    return std::unexpected(ok.error());
  const ThreadingOptionsPtr options(raw_options);
  OrtEnv* raw_env = nullptr;
  // A no-op logger at FATAL level keeps the runtime silent. The threading options given here make
  // the environment own global thread pools.
  if (auto ok = check(ort.CreateEnvWithCustomLoggerAndGlobalThreadPools(drop_log_message, nullptr,
                                                                         ORT_LOGGING_LEVEL_FATAL, "pellorin",
                                                                         options.get(), &raw_env),
                      "environment");
      !ok)
    return std::unexpected(ok.error());
  return Environment(EnvPtr(raw_env));
}

Expected<Session> Session::from_bytes(const Environment& env, std::span<const std::byte> model,
                                      int optimization_level) {
  // No api_present check: callers pass an Environment, whose creation already required a loaded
  // table.
  const OrtApi& ort = *api();
  OrtSessionOptions* raw_options = nullptr;
  if (auto ok = check(ort.CreateSessionOptions(&raw_options), "session options"); !ok)
    return std::unexpected(ok.error());
  const SessionOptionsPtr options(raw_options);
  // Sessions then run on the environment's global pools instead of starting threads of their own.
  if (auto ok = check(ort.DisablePerSessionThreads(options.get()), "global thread pools"); !ok)
    return std::unexpected(ok.error());
  if (auto ok = check(ort.SetSessionGraphOptimizationLevel(options.get(),
                                                           static_cast<GraphOptimizationLevel>(optimization_level)),
                      "optimisation level");
      !ok)
    return std::unexpected(ok.error());
  OrtSession* raw_session = nullptr;
  if (auto ok = check(ort.CreateSessionFromArray(env.get(), model.data(), model.size(), options.get(), &raw_session),
                      "session");
      !ok)
    return std::unexpected(ok.error());
  return Session(SessionPtr(raw_session));
}

Expected<ValuePtr> Session::run(std::initializer_list<const char*> input_names,
                                std::initializer_list<const OrtValue*> inputs, const char* output_name) const {
  // Run reads names and values as two parallel arrays of one count, so their lengths must match.
  if (input_names.size() != inputs.size())
    return engine_error(EngineErrorKind::Internal, "onnxruntime: input names and values differ in number");
  OrtValue* raw_output = nullptr;
  // No run options are passed and exactly one output is requested. The runtime allocates it, and
  // ValuePtr takes ownership.
  if (auto ok = check(api()->Run(session_.get(), nullptr, input_names.begin(), inputs.begin(), inputs.size(),
                                 &output_name, 1, &raw_output),
                      "run");
      !ok)
    return std::unexpected(ok.error());
  return ValuePtr(raw_output);
}

Expected<ValuePtr> tensor_over(std::span<std::int64_t> data, std::span<const std::int64_t> shape) {
  if (auto ok = api_present(); !ok) return std::unexpected(ok.error());
  const OrtApi& ort = *api();
  std::size_t elements = 1;
  for (const std::int64_t d : shape) {
    if (d < 0) return engine_error(EngineErrorKind::Internal, "onnxruntime: negative tensor dimension");
    // The element count is the product of the dimensions: shape {1, 12} gives 12, and an empty
    // shape gives 1.
    elements *= static_cast<std::size_t>(d);
  }
  if (elements != data.size())
    return engine_error(EngineErrorKind::Internal, "onnxruntime: tensor shape does not match its buffer");
  OrtMemoryInfo* raw_info = nullptr;
  if (auto ok = check(ort.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &raw_info), "memory info"); !ok)
    return std::unexpected(ok.error());
  const MemoryInfoPtr info(raw_info);
  OrtValue* raw_value = nullptr;
  // The tensor wraps the caller's buffer without copying, so `data` must outlive the returned
  // value.
  if (auto ok = check(ort.CreateTensorWithDataAsOrtValue(info.get(), data.data(), data.size_bytes(), shape.data(),
                                                         shape.size(), ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64,
                                                         &raw_value),
                      "tensor");
      !ok)
    return std::unexpected(ok.error());
  return ValuePtr(raw_value);
}

Expected<FloatTensorView> read_float_tensor(const OrtValue* value) {
  if (auto ok = api_present(); !ok) return std::unexpected(ok.error());
  const OrtApi& ort = *api();
  if (value == nullptr) return engine_error(EngineErrorKind::Internal, "onnxruntime: no output value");
  int is_tensor = 0;
  if (auto ok = check(ort.IsTensor(value, &is_tensor), "output kind"); !ok) return std::unexpected(ok.error());
  if (is_tensor == 0) return engine_error(EngineErrorKind::Internal, "onnxruntime: output is not a tensor");
  OrtTensorTypeAndShapeInfo* raw_info = nullptr;
  if (auto ok = check(ort.GetTensorTypeAndShape(value, &raw_info), "output shape"); !ok)
    return std::unexpected(ok.error());
  const TensorInfoPtr info(raw_info);
  ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  if (auto ok = check(ort.GetTensorElementType(info.get(), &type), "output type"); !ok)
    return std::unexpected(ok.error());
  if (type != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
    return engine_error(EngineErrorKind::Internal, "onnxruntime: output is not a float tensor");
  std::size_t rank = 0;
  if (auto ok = check(ort.GetDimensionsCount(info.get(), &rank), "output rank"); !ok)
    return std::unexpected(ok.error());
  FloatTensorView view;
  // Sized to the rank first, because GetDimensions writes exactly `rank` entries into it.
  view.shape.resize(rank);
  if (auto ok = check(ort.GetDimensions(info.get(), view.shape.data(), rank), "output dimensions"); !ok)
    return std::unexpected(ok.error());
  std::size_t count = 0;
  if (auto ok = check(ort.GetTensorShapeElementCount(info.get(), &count), "output size"); !ok)
    return std::unexpected(ok.error());
  const void* data = nullptr;
  if (auto ok = check(ort.GetTensorData(value, &data), "output data"); !ok) return std::unexpected(ok.error());
  if (data == nullptr && count != 0) return engine_error(EngineErrorKind::Internal, "onnxruntime: output has no data");
  // A tensor of zero elements may give null data and yields an empty span. The view stays valid
  // only while `value` lives.
  view.values = std::span<const float>(static_cast<const float*>(data), count);
  return view;
}

}  // namespace pellorin::onnx
