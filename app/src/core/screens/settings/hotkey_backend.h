// HotkeyBackend: what the Instant Sanitize tile of the settings needs from
// the desktop integration (the hot-key service and the host's
// capabilities), as a small interface so the tile is tested without a host
// and the desktop integration plugs in by one adapter.
//
// Usage (whoever builds the screen):
//   new SettingsScreen(scope, parent, [](ProviderScope& s) { return std::make_shared<MyAdapter>(s); });
//
// Every call is made on the GUI thread and answers on it. A backend that
// cannot reach the host answers "nothing available" (all false), never
// fails.
#pragma once

#include <QFuture>

#include <optional>

#include "core/services/desktop_integration_caps.h"

namespace pellorin {

class HotkeyBackend {
 public:
  virtual ~HotkeyBackend() = default;
  // Arms the hot key when allowed and answers the capabilities the service
  // cached (none when the host never answered).
  [[nodiscard]] virtual QFuture<std::optional<DesktopIntegrationCaps>> start() = 0;
  // Stores the Instant Sanitize switch and registers or unregisters the key.
  [[nodiscard]] virtual QFuture<void> setEnabled(bool enabled) = 0;
  // Asks the host afresh.
  [[nodiscard]] virtual QFuture<DesktopIntegrationCaps> caps() = 0;
  // Shows the desktop's accessibility prompt; finishes when it was asked.
  [[nodiscard]] virtual QFuture<void> requestAccessibility() = 0;
  // The stored Instant Sanitize switch (absent = on).
  [[nodiscard]] virtual bool storedSwitch() const = 0;
};

}  // namespace pellorin
