// NativeBindings: the engine's four exports, bound at run time.
//
// Where the engine is looked for, first success wins:
//   1. the symbols already in the process (a host that links the engine);
//   2. the main executable (on Linux its handle resolves through the global
//      scope, so this finds what step 1 finds);
//   3. libpellorin_native.so in <folder of the executable>/../lib/, the
//      folder named by /proc/self/exe. The working directory is never
//      searched: a library planted there must not be loaded.
// In every step all exports are taken from the one image that holds
// sanitize_document: a name looked up on its own may resolve in another
// library (a dependency, or anything loaded globally), and the engine's
// strings released by another library's free_string corrupt the heap.
// A library counts only when sanitize_document, pellorin_abi_version and
// free_string are all there; pellorin_ml_ner_available is optional.
//
// Lifetime: an opened library is never unloaded (RTLD_NODELETE). The engine
// keeps per-process caches and threads of its own; bridges are made per
// call, and unloading under them would throw those away or worse. The
// handle is still reference-counted and closed when the last copy goes.
//
// Thread safety: copies may be used from any thread; the engine's functions
// are thread-safe.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "pellorin/pellorin_native.h"

namespace pellorin {

struct NativeBindings {
  using SanitizeDocumentFn = SanitizeResponseFfi (*)(const SanitizeRequestFfi*);
  using AbiVersionFn = std::uint32_t (*)();
  using FreeStringFn = void (*)(char*);
  using NerAvailableFn = std::uint32_t (*)();

  SanitizeDocumentFn sanitizeDocument = nullptr;
  AbiVersionFn abiVersion = nullptr;
  FreeStringFn freeString = nullptr;
  NerAvailableFn nerAvailable = nullptr;  // may be absent
  std::shared_ptr<void> library;          // the dlopen handle; null for process symbols
  QString origin;                         // where the exports were found, for the log

  // Which places to search, in the order above.
  struct LookupPlan {
    bool searchProcess = true;
    bool searchExecutable = true;
    std::optional<QString> libraryPath;  // absolute; none skips step 3
  };
  // The plan described at the top of this file.
  [[nodiscard]] static LookupPlan defaultPlan();
  // A plan that only opens the library at `absolutePath` (tests, tools).
  [[nodiscard]] static LookupPlan libraryOnly(const QString& absolutePath);

  [[nodiscard]] static std::optional<NativeBindings> load(const LookupPlan& plan);
};

}  // namespace pellorin
