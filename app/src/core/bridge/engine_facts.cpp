/*
 * Answers engine questions through FfiBridge, so callers never include the bridge's header.
 */
#include "core/bridge/engine_facts.h"

#include "core/bridge/ffi_bridge.h"
#include "core/providers/app_providers.h"

namespace pellorin {

bool engineRecognisesNames(ProviderScope& scope) { return scope.read(ffiBridgeProvider).supportsDeepScan(); }

bool engineRecognisesNames() {
  // A throwaway bridge is made and asked on the first call only.
  static const bool available = FfiBridge::create().supportsDeepScan();
  return available;
}

QThreadPool& engineWorkerPool() { return FfiBridge::workerPool(); }

}  // namespace pellorin
