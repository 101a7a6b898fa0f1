/*
 * Adapts the settings tile's HotkeyBackend calls to the scope's DesktopHotkeyService and
 * DesktopIntegration, reading each from the scope at every call.
 */
#include "core/screens/settings/desktop_hotkey_backend.h"

#include <QPointer>

#include "core/services/desktop_hotkey_service.h"
#include "core/services/desktop_integration.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {

QFuture<std::optional<DesktopIntegrationCaps>> DesktopHotkeyBackend::start() {
  DesktopHotkeyService* service = &scope_.read(desktopHotkeyProvider);
  // The service may be destroyed before start() finishes. The continuation runs in the service's
  // context and checks this guard before touching it.
  QPointer<DesktopHotkeyService> guard(service);
  return service->start().then(service, [guard]() -> std::optional<DesktopIntegrationCaps> {
    if (!guard || !guard->cachedCaps()) return std::nullopt;
    return guard->cachedCaps();
  });
}

QFuture<void> DesktopHotkeyBackend::setEnabled(bool enabled) { return scope_.read(desktopHotkeyProvider).setEnabled(enabled); }

QFuture<DesktopIntegrationCaps> DesktopHotkeyBackend::caps() {
  return scope_.read(desktopIntegrationProvider).caps();
}

QFuture<void> DesktopHotkeyBackend::requestAccessibility() {
  // The host's bool answer is dropped, so callers only learn that the prompt was asked.
  return scope_.read(desktopIntegrationProvider).requestAccessibility().then([](bool) {});
}

bool DesktopHotkeyBackend::storedSwitch() const {
  PreferencesService* prefs = PlatformServices::instance().preferences();
  // No preferences service reads as on. So does an absent value; any stored value goes through
  // QVariant::toBool.
  if (prefs == nullptr) return true;
  const QVariant v = prefs->value(QString::fromLatin1(DesktopHotkeyService::kEnabledPreference));
  return !v.isValid() || v.toBool();
}

}  // namespace pellorin
