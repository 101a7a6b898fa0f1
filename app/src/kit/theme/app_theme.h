// AppTheme: the window-wide look built from one palette (AppColors): the
// Fusion style's QPalette, one style sheet for the shared control variants,
// and the text styles.
//
// Usage:
//   AppTheme::apply(window, Brightness::dark, AppTheme::limitTextScale(systemScale));
//   button->setProperty("variant", "filled");       // filled | outlined | text
//   label->setFont(AppTheme::font(TextStyle::headlineSmall, widget));
//
// Controls choose a variant through dynamic properties the style sheet
// matches (see the table in app_theme.cpp); custom-painted views read
// appColors(this). Applying a theme to a window restyles every widget in it.
// GUI thread only.
#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

#include "kit/theme/app_colors.h"

class QWidget;

namespace pellorin {

enum class TextStyle {
  appBarTitle,    // 20 bold, letter spacing -0.3
  headlineSmall,  // 22 bold, letter spacing -0.5
  titleMedium,    // 16 semibold
  bodyMedium,     // 14
  bodySmall,      // 12, muted colour
  label,          // 12 semibold
  caption,        // 11 semibold
  code,           // monospace 13
};

class AppTheme {
 public:
  // The window property that records the brightness a window is shown in.
  static constexpr const char* kBrightnessProperty = "pellorinBrightness";
  // The window property that records the text scale in use.
  static constexpr const char* kTextScaleProperty = "pellorinTextScale";
  // The largest text scale the layouts are made for.
  static constexpr double kMaxTextScale = 1.6;

  // The system's text scale limited to kMaxTextScale; none (no screen, no
  // setting) counts as no scaling.
  [[nodiscard]] static double limitTextScale(std::optional<double> systemScale);
  // The desktop's text scale: the screen's logical DPI over 96; none
  // without a screen.
  [[nodiscard]] static std::optional<double> systemTextScale();

  [[nodiscard]] static QPalette palette(Brightness brightness);
  [[nodiscard]] static QString styleSheet(Brightness brightness, double textScale);
  // The family of the application's text and of code panes.
  [[nodiscard]] static QString sansFamily();
  [[nodiscard]] static QString monoFamily();
  // The pixel size of a text style at a scale.
  [[nodiscard]] static int pixelSize(TextStyle style, double textScale);
  [[nodiscard]] static QFont font(TextStyle style, double textScale);
  // The same at the text scale of the widget's window.
  [[nodiscard]] static QFont font(TextStyle style, const QWidget* widget);
  [[nodiscard]] static double textScaleOf(const QWidget* widget);
  // The font made `factor` times larger, whether its size was given in
  // pixels (the theme's fonts) or in points.
  [[nodiscard]] static QFont scaled(QFont font, double factor);

  // Themes a top-level window and everything in it.
  static void apply(QWidget* window, Brightness brightness, double textScale);
};

}  // namespace pellorin
