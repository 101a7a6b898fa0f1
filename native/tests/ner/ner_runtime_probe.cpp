// Runs in a child process of ner_runtime_missing_test: loads the engine
// named by argv[1] the way the application does and prints, on one line,
// whether name recognition is available and what a deep scan made of a
// text with a name and an address. A fresh process, so that no ONNX
// Runtime is loaded before the engine asks for one.
#include <dlfcn.h>

#include <cstdio>
#include <string_view>

#include "pellorin/pellorin_native.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* engine = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (engine == nullptr) {
    std::printf("engine not loadable: %s\n", ::dlerror());
    return 0;
  }
  const auto sanitize = reinterpret_cast<decltype(&::sanitize_document)>(::dlsym(engine, "sanitize_document"));
  const auto free_string = reinterpret_cast<decltype(&::free_string)>(::dlsym(engine, "free_string"));
  const auto available =
      reinterpret_cast<decltype(&::pellorin_ml_ner_available)>(::dlsym(engine, "pellorin_ml_ner_available"));
  if (sanitize == nullptr || free_string == nullptr || available == nullptr) return 3;

  constexpr std::string_view text = "Alice Smith wrote to alice@example.com";
  SanitizeRequestFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.text = text.data();
  r.textLength = static_cast<uint32_t>(text.size());
  r.scrubPii = 1;
  r.tokenizer = 255;
  r.chunkBudget = 32000;
  r.piiMask = 0x1FFEFEFFu;
  r.deepScan = 1;
  const pellorin::UniqueResponse out(sanitize(&r), free_string);
  std::printf("available %u status %d markdown %s\n", static_cast<unsigned>(available()), out.status(),
              out.record().markdown != nullptr ? out.record().markdown : "(none)");
  return 0;
}
