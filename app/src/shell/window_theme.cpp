/*
 * Re-applies the window's theme when the chosen mode or the desktop scheme changes. It does so
 * only when the resolved brightness differs, and then emits changed.
 */
#include "shell/window_theme.h"

#include <QWidget>

#include "core/theme/theme_mode_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/system_color_scheme.h"

namespace pellorin {

WindowTheme::WindowTheme(QWidget* window, ProviderScope& scope)
    : QObject(window), window_(window), scope_(scope), system_(new SystemColorScheme(this)) {
  connect(&scope_.read(themeModeProvider), &Listenable::changed, this, &WindowTheme::refresh);
  connect(system_, &SystemColorScheme::changed, this, &WindowTheme::refresh);
  refresh();
}

Brightness WindowTheme::resolve(ThemeMode mode, Brightness system) {
  switch (mode) {
    case ThemeMode::light:
      return Brightness::light;
    case ThemeMode::dark:
      return Brightness::dark;
    case ThemeMode::system:
      break;
  }
  return system;
}

void WindowTheme::refresh() {
  const Brightness next = resolve(scope_.read(themeModeProvider).value(), system_->brightness());
  // applied_ forces the first call through even though brightness_ starts at light. Later, a
  // desktop switch while the mode is light resolves to light again and returns here.
  if (applied_ && next == brightness_) return;
  brightness_ = next;
  applied_ = true;
  AppTheme::apply(window_, brightness_, AppTheme::limitTextScale(AppTheme::systemTextScale()));
  Q_EMIT changed();
}

}  // namespace pellorin
