// WindowTheme: keeps a window styled for the theme mode the user chose
// (themeModeProvider) and, in "system" mode, the desktop's colour scheme;
// the text scale is the desktop's, at most AppTheme::kMaxTextScale.
//
// Made by the window's root; lives as the window's child. GUI thread only.
#pragma once

#include <QObject>

#include "kit/theme/app_colors.h"

class QWidget;

namespace pellorin {

class ProviderScope;
class SystemColorScheme;
enum class ThemeMode;

class WindowTheme : public QObject {
  Q_OBJECT
 public:
  WindowTheme(QWidget* window, ProviderScope& scope);

  [[nodiscard]] Brightness brightness() const { return brightness_; }
  // The brightness a mode gives when the desktop prefers `system`.
  [[nodiscard]] static Brightness resolve(ThemeMode mode, Brightness system);

 Q_SIGNALS:
  void changed();

 private:
  void refresh();

  QWidget* window_;
  ProviderScope& scope_;
  SystemColorScheme* system_;
  Brightness brightness_ = Brightness::light;
  bool applied_ = false;
};

}  // namespace pellorin
