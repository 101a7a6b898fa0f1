// ThemeModeController: the theme the user chose (system, light or dark),
// kept in the preference "com.pellorin.theme_mode".
//
// Usage:
//   auto& theme = scope.read(themeModeProvider);
//   connect(&theme, &Listenable::changed, view, &View::restyle);
//   theme.setThemeMode(ThemeMode::dark);
//
// The state starts as `system` and becomes the saved mode once the
// preference has been read (on the next event-loop turn, so the first
// frame never waits for it). Preference failures are logged and leave the
// state as it is. GUI thread only.
#pragma once

#include <QString>

#include <optional>

#include "core/providers/provider_scope.h"

namespace pellorin {

enum class ThemeMode { system, light, dark };

// "system", "light", "dark"; modeFromPreference() maps any other text to system.
[[nodiscard]] QString preferenceText(ThemeMode mode);
[[nodiscard]] ThemeMode modeFromPreference(const QString& text);

class ThemeModeController final : public StateNotifier<ThemeMode> {
 public:
  static constexpr const char* kPreferenceKey = "com.pellorin.theme_mode";

  ThemeModeController();
  // Changes the state at once when it differs, then writes the preference.
  void setThemeMode(ThemeMode mode);

 private:
  void loadSaved();
  bool chosen_ = false;  // setThemeMode ran: a late read of the saved mode must not undo it
};

extern const Provider<ThemeModeController> themeModeProvider;

}  // namespace pellorin
