/*
 * Adapts the desktop hotkey and desktop integration services to the settings' HotkeyCapabilities
 * form, reading each service from the provider scope at call time, and reads the stored hotkey
 * switch from preferences.
 */
#include "features/settings/desktop_hotkey_backend.h"

#include <QPointer>

#include "core/services/desktop_hotkey_service.h"
#include "core/services/desktop_integration.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

// Copies the four capability fields by position into HotkeyCapabilities.
HotkeyCapabilities fromCaps(const DesktopIntegrationCaps& c) {
  return {c.hotkeyAvailable, c.injectKeystrokes, c.accessibilityGranted, c.sessionKind};
}

}  // namespace

QFuture<std::optional<HotkeyCapabilities>> DesktopHotkeyBackend::start() {
  DesktopHotkeyService* service = &scope_.read(desktopHotkeyProvider);
  QPointer<DesktopHotkeyService> guard(service);
  // The guard yields nullopt when the service is gone, or when it holds no cached capabilities
  // once start finishes.
  return service->start().then(service, [guard]() -> std::optional<HotkeyCapabilities> {
    if (!guard || !guard->cachedCaps()) return std::nullopt;
    return fromCaps(*guard->cachedCaps());
  });
}

QFuture<void> DesktopHotkeyBackend::setEnabled(bool enabled) { return scope_.read(desktopHotkeyProvider).setEnabled(enabled); }

QFuture<HotkeyCapabilities> DesktopHotkeyBackend::caps() {
  return scope_.read(desktopIntegrationProvider).caps().then([](const DesktopIntegrationCaps& c) { return fromCaps(c); });
}

QFuture<void> DesktopHotkeyBackend::requestAccessibility() {
  // Drops the granted flag to give callers a plain completion.
  return scope_.read(desktopIntegrationProvider).requestAccessibility().then([](bool) {});
}

bool DesktopHotkeyBackend::storedSwitch() const {
  PreferencesService* prefs = PlatformServices::instance().preferences();
  // No preferences service, or no stored value, counts as on.
  if (prefs == nullptr) return true;
  const QVariant v = prefs->value(QString::fromLatin1(DesktopHotkeyService::kEnabledPreference));
  return !v.isValid() || v.toBool();
}

}  // namespace pellorin
