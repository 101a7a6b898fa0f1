// AppColors: the two fixed palettes every screen draws with.
//
// Usage:
//   const AppColors& c = AppColors::of(Brightness::dark);
//   const AppColors& c = appColors(widget);   // the palette of the widget's window
//
// Constant data; safe from any thread.
#pragma once

#include <QColor>

class QPainter;
class QWidget;

namespace pellorin {

enum class Brightness { light, dark };

struct AppColors {
  QColor background;  // scaffold and pane backgrounds, app bar, text on filled buttons
  QColor surface;     // cards, chips, code blocks
  QColor accent;      // primary colour: buttons, indicators
  QColor text;        // text and icons
  QColor muted;       // secondary text, borders, inactive switches
  QColor success;     // the token-reduction bar
  QColor warning;     // warnings

  // The accent at 15 % opacity.
  [[nodiscard]] QColor cardBorder() const { return withOpacity(accent, 0.15); }
  // The keyboard focus ring: in the text colour, so it shows on both
  // palettes and never reads as the accent of a selected chip or segment.
  [[nodiscard]] QColor focusRing() const { return withOpacity(text, 0.85); }
  // The fill of filled buttons (and of anything else labelled in the
  // background colour on the accent): the accent where its label reads
  // 4.5:1 on it, as in the dark palette; otherwise the nearest shade of the
  // same hue that does. The light palette's accent gives its near-white
  // label only 2.6:1, so its filled buttons are a deeper green.
  [[nodiscard]] QColor filledButton() const;
  // The fill under the pointer and while pressed: further from the label's
  // colour, never nearer (a lighter green would lose the light label).
  [[nodiscard]] QColor filledButtonHover() const;
  [[nodiscard]] QColor filledButtonPressed() const;

  [[nodiscard]] static const AppColors& of(Brightness brightness);
  // The colour an icon asked for in `color` is drawn in. An icon needs 3:1
  // against what it sits on to be made out, and two colours of the light
  // palette fall short of that on its background (the accent 2.6:1, the
  // success green 2.97:1): an icon in a palette's accent, success or
  // warning colour takes the nearest shade of the same hue that reaches
  // 3:1 on that palette's background and surface, and on its own tint at
  // up to 20 % over them (the chips and badges it sits in). Every other
  // colour (alpha included) is returned as it is.
  [[nodiscard]] static QColor iconInk(const QColor& color);
  [[nodiscard]] static QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
  }
};

// What text needs against its ground to be read (WCAG AA, normal text).
inline constexpr double kTextContrast = 4.5;

// The WCAG contrast ratio of two opaque colours, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// The brightness a widget's window is shown in (light when the window was
// never themed), and its palette.
[[nodiscard]] Brightness brightnessOf(const QWidget* widget);
[[nodiscard]] const AppColors& appColors(const QWidget* widget);

// The ring a custom-painted control draws while it has the keyboard focus:
// in the text colour, so it shows on both palettes (the style's own
// focus frame is not drawn for painted controls).
void drawFocusRing(QPainter& painter, const QWidget& control, const AppColors& colors);

}  // namespace pellorin
