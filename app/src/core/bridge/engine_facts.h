// What the screens may ask of the engine without seeing its C interface
// (the widget library is built without the engine's header; FfiBridge and
// its bindings stay behind this door).
//
//   engineRecognisesNames(scope)   this window's bridge finds names (deep scan)
//   engineRecognisesNames()        a bridge made for the process does; asked once
//   engineWorkerPool()             the pool the engine's runs use, for other
//                                  long text work that must leave the GUI thread
#pragma once

class QThreadPool;

namespace pellorin {

class ProviderScope;

[[nodiscard]] bool engineRecognisesNames(ProviderScope& scope);
[[nodiscard]] bool engineRecognisesNames();
[[nodiscard]] QThreadPool& engineWorkerPool();

}  // namespace pellorin
