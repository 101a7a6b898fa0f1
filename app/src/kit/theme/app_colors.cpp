/*
 * Holds the fixed dark and light palettes and derives colours that read against them. Relative
 * luminance and contrast ratio follow the sRGB formulas. iconInk and the filled-button getters
 * shift a colour's HSL lightness step by step until the contrast threshold is met. brightnessOf
 * reads the window's brightness property to choose the palette.
 */
#include "kit/theme/app_colors.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/theme/app_theme.h"

namespace pellorin {

const AppColors& AppColors::of(Brightness brightness) {
  static const AppColors dark{QColor::fromRgba(0xFF0D0F12), QColor::fromRgba(0xFF16191E), QColor::fromRgba(0xFF00E5A3),
                              QColor::fromRgba(0xFFF1F3F5), QColor::fromRgba(0xFF8A92A0), QColor::fromRgba(0xFF38EF7D),
                              QColor::fromRgba(0xFFFFAB00)};
  static const AppColors light{QColor::fromRgba(0xFFF8F9FA), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF00B37E),
                               QColor::fromRgba(0xFF1A1D20), QColor::fromRgba(0xFF6C757D), QColor::fromRgba(0xFF28A745),
                               QColor::fromRgba(0xFFD97706)};
  // Both palettes are function-local statics, so the returned reference stays valid for the
  // program's lifetime.
  return brightness == Brightness::dark ? dark : light;
}

namespace {

// Linearises one sRGB channel in 0..1: below the threshold the curve is linear, above it the gamma
// power applies.
double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
  // The weights sum to 1, so white gives 1 and black gives 0.
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

constexpr double kIconContrast = 3.0;

// `over` with `tint` laid on it at `opacity`.
QColor blend(const QColor& over, const QColor& tint, double opacity) {
  return QColor::fromRgbF(over.redF() + (tint.redF() - over.redF()) * opacity,
                          over.greenF() + (tint.greenF() - over.greenF()) * opacity,
                          over.blueF() + (tint.blueF() - over.blueF()) * opacity);
}

// `color` made darker (on a light ground) or lighter (on a dark one), hue
// and saturation kept, until it stands out 3:1 from the grounds such an
// icon sits on: the background, the surface, and the colour's own tint
// (chips and badges lay it on the background at up to 20 %).
QColor legibleShade(const QColor& color, const AppColors& palette) {
  // On a light background the shade darkens, otherwise it lightens.
  const bool lightGround = luminance(palette.background) > 0.5;
  // The tinted grounds blend the original colour, not the shade being tried, because chips keep
  // their own tint whatever ink they use.
  const QColor grounds[] = {palette.background, palette.surface, blend(palette.background, color, 0.20),
                            blend(palette.surface, color, 0.20)};
  const auto legible = [&](const QColor& ink) {
    return std::ranges::all_of(grounds, [&](const QColor& g) { return contrastRatio(ink, g) >= kIconContrast; });
  };
  if (legible(color)) return color;
  QColor shade = color.toHsl();
  // One hundred steps of 0.01 span the whole lightness range. If no shade qualifies, the last one
  // tried is returned, clamped at 0 or 1.
  for (int step = 0; step < 100; ++step) {
    if (legible(shade)) break;
    const double lightness = shade.lightnessF() + (lightGround ? -0.01 : 0.01);
    shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), std::clamp(lightness, 0.0, 1.0));
  }
  return shade.toRgb();
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // Ranges from 1 to 21 and is symmetric in its arguments; black against white gives (1 + 0.05) /
  // (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AppColors::iconInk(const QColor& color) {
  // Only exact RGBA matches of a palette's accent, success or warning are replaced; any other
  // colour comes back unchanged. Light is checked first, so a tone present in both palettes
  // resolves to the light palette's shade.
  for (const Brightness b : {Brightness::light, Brightness::dark}) {
    const AppColors& palette = of(b);
    for (const QColor& tone : {palette.accent, palette.success, palette.warning}) {
      if (color.rgba() != tone.rgba()) continue;
      // Built once, on the first match; rows are indexed by dark (0 light, 1 dark), columns by
      // accent, success, warning.
      static const auto shades = [] {
        std::array<std::array<QColor, 3>, 2> table;
        for (const Brightness p : {Brightness::light, Brightness::dark}) {
          const AppColors& colors = of(p);
          table[p == Brightness::dark] = {legibleShade(colors.accent, colors), legibleShade(colors.success, colors),
                                          legibleShade(colors.warning, colors)};
        }
        return table;
      }();
      const int which = tone == palette.accent ? 0 : tone == palette.success ? 1 : 2;
      return shades[b == Brightness::dark][which];
    }
  }
  return color;
}

namespace {

// `fill` made darker (under a light label) or lighter (under a dark one),
// hue and saturation kept, until `label` reads on it at kTextContrast.
QColor fillUnder(const QColor& label, const QColor& fill) {
  if (contrastRatio(label, fill) >= kTextContrast) return fill;
  const bool labelIsLight = luminance(label) > luminance(fill);
  QColor shade = fill.toHsl();
  // Two hundred steps of 0.005 span the whole lightness range.
  for (int step = 0; step < 200 && contrastRatio(label, shade) < kTextContrast; ++step) {
    const double lightness = shade.lightnessF() + (labelIsLight ? -0.005 : 0.005);
    shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), std::clamp(lightness, 0.0, 1.0));
  }
  // In 8-bit channels, as a style sheet names and the screen shows it (and
  // checked again there: rounding must not cost the last hundredth).
  QColor rounded = QColor::fromRgb(shade.toRgb().rgb());
  for (int step = 0; step < 8 && contrastRatio(label, rounded) < kTextContrast; ++step) {
    // Each nudge is a one-percent darker or lighter step, at most eight of them, to win back
    // contrast lost to rounding.
    rounded = labelIsLight ? rounded.darker(101) : rounded.lighter(101);
  }
  return rounded;
}

// The filled button's label is drawn in the background colour, so this is true when that label is
// lighter than the accent fill.
bool lightLabel(const AppColors& c) { return luminance(c.background) > luminance(c.accent); }

}  // namespace

QColor AppColors::filledButton() const { return fillUnder(background, accent); }

QColor AppColors::filledButtonHover() const {
  const QColor fill = filledButton();
  return lightLabel(*this) ? fill.darker(110) : fill.lighter(110);
}

QColor AppColors::filledButtonPressed() const {
  const QColor fill = filledButton();
  // On a light-label palette both states darken, pressed more than hover; otherwise hover lightens
  // while pressed darkens, so the two states still differ.
  return lightLabel(*this) ? fill.darker(125) : fill.darker(110);
}

Brightness brightnessOf(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  // With no widget or no window, light is assumed; dark needs the property to equal exactly
  // "dark".
  if (window == nullptr) return Brightness::light;
  const QVariant v = window->property(AppTheme::kBrightnessProperty);
  return v.isValid() && v.toString() == QLatin1String("dark") ? Brightness::dark : Brightness::light;
}

const AppColors& appColors(const QWidget* widget) { return AppColors::of(brightnessOf(widget)); }

void drawFocusRing(QPainter& painter, const QWidget& control, const AppColors& colors) {
  if (!control.hasFocus()) return;
  painter.save();
  // Full opacity, so a faded or disabled-looking control still gets a solid ring.
  painter.setOpacity(1.0);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colors.focusRing(), 1.5));
  // Inset by half the 1.5 px pen width so the stroke stays inside the widget; a radius of half the
  // height gives rounded pill ends.
  const QRectF ring = QRectF(control.rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
  painter.restore();
}

}  // namespace pellorin
