// DesktopHotkeyBackend: the settings' HotkeyBackend over this window's
// desktop integration (DesktopHotkeyService and DesktopIntegration). A
// window without the host's channel gets "nothing available" from them,
// so the tile shows the unavailable card.
//
// GUI thread only; lives while a tile uses it.
#pragma once

#include "core/screens/settings/hotkey_backend.h"

namespace pellorin {

class ProviderScope;

class DesktopHotkeyBackend final : public HotkeyBackend {
 public:
  explicit DesktopHotkeyBackend(ProviderScope& scope) : scope_(scope) {}
  QFuture<std::optional<DesktopIntegrationCaps>> start() override;
  QFuture<void> setEnabled(bool enabled) override;
  QFuture<DesktopIntegrationCaps> caps() override;
  QFuture<void> requestAccessibility() override;
  bool storedSwitch() const override;

 private:
  ProviderScope& scope_;
};

}  // namespace pellorin
