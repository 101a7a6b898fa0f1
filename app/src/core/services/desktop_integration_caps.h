// DesktopIntegrationCaps: what the host can do for the global hot key.
#pragma once

#include <QString>

#include <optional>

namespace pellorin {

struct DesktopIntegrationCaps {
  bool hotkeyAvailable = false;
  bool injectKeystrokes = false;
  bool accessibilityGranted = false;
  std::optional<QString> sessionKind;  // "x11", "wayland", or none

  friend bool operator==(const DesktopIntegrationCaps&, const DesktopIntegrationCaps&) = default;
};

// "DesktopIntegrationCaps(hotkey: true, inject: true, ax: true, session: x11)";
// an unknown session reads "null".
[[nodiscard]] QString toString(const DesktopIntegrationCaps& caps);

}  // namespace pellorin
