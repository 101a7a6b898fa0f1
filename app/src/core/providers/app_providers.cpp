/*
 * Defines the core providers, each built by its factory when a scope asks for it. The config state
 * starts as a default SanitizeConfig, and the effective config watches that state unchanged. The
 * bridge comes from FfiBridge::create(), and the crash log is the process-wide instance.
 */
#include "core/providers/app_providers.h"

#include "core/bridge/ffi_bridge.h"

namespace pellorin {

const Provider<State<SanitizeConfig>> sanitizeConfigProvider{
    "sanitizeConfigProvider", [](ProviderScope&) { return std::make_shared<State<SanitizeConfig>>(SanitizeConfig{}); }};

const Provider<Computed<SanitizeConfig>> effectiveSanitizeConfigProvider{
    "effectiveSanitizeConfigProvider", [](ProviderScope& scope) {
      return std::make_shared<Computed<SanitizeConfig>>(
          scope, [](Watcher& w) { return w.watch(sanitizeConfigProvider); });
    }};

const Provider<FfiBridge> ffiBridgeProvider{
    "ffiBridgeProvider", [](ProviderScope&) { return std::make_shared<FfiBridge>(FfiBridge::create()); }};

const Provider<CrashLogService> crashLogServiceProvider{
    "crashLogServiceProvider", [](ProviderScope&) { return CrashLogService::processInstance(); }};

}  // namespace pellorin
