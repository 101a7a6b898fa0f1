// The application core's providers. Every other provider is declared by
// the area that owns it, next to its notifier (inspectorProvider,
// batchProvider, patternLibraryProvider, ...).
//
//   sanitizeConfigProvider           settable state: the user's SanitizeConfig
//   effectiveSanitizeConfigProvider  computed: what every sanitize run uses
//                                    (follows sanitizeConfigProvider as it is)
//   ffiBridgeProvider                service: this window's FfiBridge, for
//                                    isStub() and supportsDeepScan()
//   crashLogServiceProvider          change-notifying service: the process-
//                                    wide crash log (both windows share it)
//
// A sanitize run reads effectiveSanitizeConfigProvider on the GUI thread and
// hands the value to the worker by copy; a run keeps the value it copied.
#pragma once

#include "core/providers/provider_scope.h"
#include "core/services/crash_log_service.h"
#include "shared/models/sanitize_config.h"

namespace pellorin {

class FfiBridge;

extern const Provider<State<SanitizeConfig>> sanitizeConfigProvider;
extern const Provider<Computed<SanitizeConfig>> effectiveSanitizeConfigProvider;
extern const Provider<FfiBridge> ffiBridgeProvider;
extern const Provider<CrashLogService> crashLogServiceProvider;

}  // namespace pellorin
