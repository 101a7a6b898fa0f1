/*
 * Maps theme modes to and from preference text and keeps the mode as notifier state. The
 * constructor defers loadSaved to the next event-loop turn, and once setThemeMode has run,
 * loadSaved changes nothing.
 */
#include "core/theme/theme_mode_controller.h"

#include <QTimer>

#include "pellorin/app/platform_services.h"
#include "core/logging/app_log.h"

namespace pellorin {
QString preferenceText(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::dark:
      return QStringLiteral("dark");
    // Breaking out to the shared return means any value outside the three cases also gives
    // "system".
    case ThemeMode::system:
      break;
  }
  return QStringLiteral("system");
}

ThemeMode modeFromPreference(const QString& text) {
  if (text == QLatin1String("light")) return ThemeMode::light;
  if (text == QLatin1String("dark")) return ThemeMode::dark;
  return ThemeMode::system;
}

ThemeModeController::ThemeModeController() : StateNotifier<ThemeMode>(ThemeMode::system) {
  // Because the timer is tied to `this`, the deferred read is dropped if the controller is
  // destroyed first.
  QTimer::singleShot(0, this, [this] { loadSaved(); });
}

void ThemeModeController::loadSaved() {
  if (chosen_) return;
  PreferencesService* prefs = PlatformServices::instance().preferences();
  if (prefs == nullptr) {
    qCWarning(lcApp) << "Failed to load theme mode preference: no preference store";
    return;
  }
  const QVariant saved = prefs->value(QLatin1String(kPreferenceKey));
  if (!saved.isValid()) return;
  setState(modeFromPreference(saved.toString()));
}

void ThemeModeController::setThemeMode(ThemeMode mode) {
  // Set before the equality check, so picking the mode already shown still blocks a later read and
  // a saved "dark" cannot replace a chosen "system".
  chosen_ = true;
  if (mode == value()) return;
  setState(mode);
  PreferencesService* prefs = PlatformServices::instance().preferences();
  if (prefs == nullptr) {
    qCWarning(lcApp) << "Failed to persist theme mode preference: no preference store";
    return;
  }
  prefs->setValue(QLatin1String(kPreferenceKey), preferenceText(mode));
}

const Provider<ThemeModeController> themeModeProvider{
    "themeModeProvider", [](ProviderScope&) { return std::make_shared<ThemeModeController>(); }};

}  // namespace pellorin
