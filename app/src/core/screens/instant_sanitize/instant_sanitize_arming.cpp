/*
 * Installs the native dispatch handler, then starts the hot-key service without waiting on or
 * inspecting its future.
 */
#include "core/screens/instant_sanitize/instant_sanitize_arming.h"

#include "core/services/desktop_hotkey_service.h"
#include "core/services/desktop_integration.h"

namespace pellorin {

void armInstantSanitize(ProviderScope& scope) {
  scope.read(desktopIntegrationProvider).ensureNativeDispatchHandler();
  (void)scope.read(desktopHotkeyProvider).start();
}

}  // namespace pellorin
