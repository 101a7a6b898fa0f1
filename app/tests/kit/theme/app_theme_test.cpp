/*
 * Checks the two colour palettes and how the theme is applied to widgets. It covers the exact
 * palette values per Brightness, the WCAG contrast formula, and the shading by iconInk and
 * filledButton that reaches 3:1 for icons and text contrast for button labels. It also covers
 * checkbox drawing, font scaling, the text-scale limit, and WindowTheme's choice between the set
 * mode and the desktop's scheme. Several tests render real widgets with grab() and read pixels, so
 * each one applies the theme and shows the window before grabbing.
 */
#include "kit/theme/app_theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/providers/provider_scope.h"
#include "core/theme/theme_mode_controller.h"
#include "kit/theme/system_color_scheme.h"
#include "shell/window_theme.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

TEST(AppColors, HoldTheTwoPalettes) {
  struct Row {
    Brightness b;
    QRgb background, surface, accent, text, muted, success, warning;
  };
  // Each row lists one palette's colours as QRgb values. rgba() compares them including alpha, so
  // a palette colour with any transparency would fail.
  const Row rows[] = {
      {Brightness::dark, 0xFF0D0F12, 0xFF16191E, 0xFF00E5A3, 0xFFF1F3F5, 0xFF8A92A0, 0xFF38EF7D, 0xFFFFAB00},
      {Brightness::light, 0xFFF8F9FA, 0xFFFFFFFF, 0xFF00B37E, 0xFF1A1D20, 0xFF6C757D, 0xFF28A745, 0xFFD97706},
  };
  for (const Row& r : rows) {
    const AppColors& c = AppColors::of(r.b);
    EXPECT_EQ(c.background.rgba(), r.background);
    EXPECT_EQ(c.surface.rgba(), r.surface);
    EXPECT_EQ(c.accent.rgba(), r.accent);
    EXPECT_EQ(c.text.rgba(), r.text);
    EXPECT_EQ(c.muted.rgba(), r.muted);
    EXPECT_EQ(c.success.rgba(), r.success);
    EXPECT_EQ(c.warning.rgba(), r.warning);
    // The colour is compared with rgb(), which ignores alpha, and the alpha is compared separately
    // with a tolerance. Alpha is stored in 8 bits: 0.15 × 255 = 38.25 is kept as 38, and 38/255 ≈
    // 0.149.
    EXPECT_EQ(c.cardBorder().rgb(), c.accent.rgb());
    EXPECT_NEAR(c.cardBorder().alphaF(), 0.15, 0.005);
  }
}

TEST(AppColors, ContrastRatioFollowsTheWcagFormula) {
  // Black and white give the extreme (1 + 0.05) / (0 + 0.05) = 21. The lighter luminance always
  // goes on top, so argument order does not matter.
  EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  // A mid grey on white lands just under 4.5, a case close to the usual text threshold.
  EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  // The light palette's accent on its own background reaches only about 2.57, below 3:1; the later
  // tests check the shaded versions made from it.
  EXPECT_NEAR(contrastRatio(QColor(0x00, 0xB3, 0x7E), QColor(0xF8, 0xF9, 0xFA)), 2.57, 0.01);
}

// Every colour an icon is drawn in stands out 3:1 from the grounds icons
// sit on, in both themes, once it went through iconInk.
TEST(AppColors, IconsStandOutThreeToOneInBothThemes) {
  struct Row {
    const char* ink;
    // A pointer to member lets one loop read each named colour from whichever palette c is.
    QColor AppColors::*color;
  };
  const Row inks[] = {{"text", &AppColors::text},     {"muted", &AppColors::muted},
                      {"accent", &AppColors::accent}, {"success", &AppColors::success},
                      {"warning", &AppColors::warning}};
  for (const Brightness b : {Brightness::light, Brightness::dark}) {
    const AppColors& c = AppColors::of(b);
    for (const Row& row : inks) {
      const QColor ink = AppColors::iconInk(c.*row.color);
      // A chip or badge: the colour's own tint at 20 % over the background.
      const QColor own = c.*row.color;
      // Each channel is 80% background plus 20% of the colour. For the light accent's green
      // channel, 0.8 × 249 + 0.2 × 179 = 235 on the 0–255 scale.
      const QColor tint = QColor::fromRgbF(c.background.redF() * 0.8 + own.redF() * 0.2,
                                           c.background.greenF() * 0.8 + own.greenF() * 0.2,
                                           c.background.blueF() * 0.8 + own.blueF() * 0.2);
      // The failure message names the theme, the ink, the ground and the ink's hex value, so a
      // failing pair can be found directly.
      for (const auto& [ground, name] : {std::pair{c.background, "background"}, std::pair{c.surface, "surface"},
                                         std::pair{tint, "its own tint"}}) {
        EXPECT_GE(contrastRatio(ink, ground), 3.0)
            << (b == Brightness::dark ? "dark " : "light ") << row.ink << " on " << name << ": " << ink.name().toStdString();
      }
    }
    // A shade, not another colour: the hue stays.
    EXPECT_NEAR(AppColors::iconInk(c.accent).hslHueF(), c.accent.hslHueF(), 0.02);
  }
  // Colours that already stand out, and colours of no palette, are kept.
  EXPECT_EQ(AppColors::iconInk(AppColors::of(Brightness::dark).accent), AppColors::of(Brightness::dark).accent);
  // The light palette's text already stands out, so iconInk returns it unchanged.
  EXPECT_EQ(AppColors::iconInk(AppColors::of(Brightness::light).text), AppColors::of(Brightness::light).text);
  EXPECT_EQ(AppColors::iconInk(AppColors::of(Brightness::light).background),
            AppColors::of(Brightness::light).background);
  EXPECT_EQ(AppColors::iconInk(QColor(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
}

// A filled button's label (and its icon, drawn in the label's colour)
// reads 4.5:1 on the button, in both themes and in every state: measured
// on the button as drawn, the label's ink being its most contrasting pixel.
TEST(AppTheme, FilledButtonLabelsReadFourAndAHalfToOne) {
  for (const Brightness b : {Brightness::light, Brightness::dark}) {
    // SCOPED_TRACE tags every failure inside this loop with the theme it came from.
    SCOPED_TRACE(b == Brightness::dark ? "dark" : "light");
    const AppColors& c = AppColors::of(b);
    for (const QColor& fill : {c.filledButton(), c.filledButtonHover(), c.filledButtonPressed()}) {
      // The label is drawn in the background colour, so each fill's contrast with the background
      // is also the label's contrast in that state.
      EXPECT_GE(contrastRatio(c.background, fill), kTextContrast) << fill.name().toStdString();
      EXPECT_NEAR(fill.hslHueF(), c.accent.hslHueF(), 0.02) << "a shade of the accent, not another colour";
    }
    QWidget window;
    AppTheme::apply(&window, b, 1.0);
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Open File"), &window);
    button->setProperty("variant", QStringLiteral("filled"));
    // Without focus, no focus indication is painted into the grab to add pixels of another colour.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    window.show();
    const QImage shot = button->grab().toImage();
    // This pixel is at the top centre, 3 px down: inside the fill but above the label. It is taken
    // as the button's ground and later checked to be filledButton().
    const QColor ground = shot.pixelColor(shot.width() / 2, 3);
    // Starts at 1, the lowest ratio any pair can have. The scan then keeps the highest contrast of
    // any pixel against the ground, which is the label's darkest or lightest ink; anti-aliased
    // edges only score lower.
    double best = 1;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) best = std::max(best, contrastRatio(shot.pixelColor(x, y), ground));
    }
    EXPECT_EQ(ground.rgb(), c.filledButton().rgb());
    EXPECT_GE(best, kTextContrast);
  }
  // The dark palette's accent already carries its label.
  EXPECT_EQ(AppColors::of(Brightness::dark).filledButton(), AppColors::of(Brightness::dark).accent);
}

// A checked box is the accent with a tick in the background colour (not a
// plain filled square), in both themes.
TEST(AppTheme, CheckedBoxesShowATick) {
  for (const Brightness b : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(b == Brightness::dark ? "dark" : "light");
    const AppColors& c = AppColors::of(b);
    QWidget window;
    AppTheme::apply(&window, b, 1.0);
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QCheckBox(QStringLiteral("English"), &window);
    box->setChecked(true);
    layout->addWidget(box);
    window.show();
    QStyleOptionButton option;
    option.initFrom(box);
    // The indicator's rectangle limits the grab to the box itself, leaving out the label text.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage shot = box->grab(indicator).toImage();
    int accent = 0;
    int tick = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        // Each comparison adds 0 or 1. Matches must be exact, so blended edge pixels count toward
        // neither total.
        accent += p == c.accent.rgb();
        tick += p == c.background.rgb();
      }
    }
    // More than a quarter of the indicator must be exactly the accent. A 16×16 indicator, for
    // example, would need over 64 such pixels.
    EXPECT_GT(accent, shot.width() * shot.height() / 4) << "filled with the accent";
    EXPECT_GT(tick, 2) << "a tick in the background colour";
    box->setChecked(false);
    // The same rectangle is grabbed again after unchecking, so both images cover the same area.
    const QImage off = box->grab(indicator).toImage();
    int offAccent = 0;
    for (int y = 0; y < off.height(); ++y)
      for (int x = 0; x < off.width(); ++x) offAccent += off.pixel(x, y) == c.accent.rgb();
    EXPECT_EQ(offAccent, 0) << "an unchecked box is not filled";
  }
}

TEST(AppTheme, AppliesThePaletteOfTheBrightnessToTheWholeWindow) {
  for (Brightness b : {Brightness::light, Brightness::dark}) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Pellorin"), &window);
    auto* button = new QPushButton(QStringLiteral("Open File"), &window);
    button->setProperty("variant", QStringLiteral("filled"));
    (new QVBoxLayout(&window))->addWidget(label);
    window.layout()->addWidget(button);
    // Here apply runs after the children already exist, so it must reach widgets already in the
    // window, not only ones added later.
    AppTheme::apply(&window, b, 1.0);
    window.show();
    const AppColors& c = AppColors::of(b);
    EXPECT_EQ(brightnessOf(label), b);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.text);
    EXPECT_EQ(window.palette().color(QPalette::Window), c.background);
    EXPECT_EQ(window.palette().color(QPalette::Highlight), c.accent);
    // A dialog of its own window, and links in rich text, follow the theme.
    QDialog dialog;
    EXPECT_EQ(dialog.palette().color(QPalette::Base), c.surface);
    EXPECT_EQ(dialog.palette().color(QPalette::Text), c.text);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Link), c.accent);
    // The filled variant: the accent (a deeper shade of it where the label
    // needs one) behind text in the background colour, 54 high at least.
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, 3)).rgb(), c.filledButton().rgb());
    // The filled variant must also set a minimum height of 54.
    EXPECT_GE(button->height(), 54);
  }
}

// Pixel-sized fonts (the theme's) scale in pixels, point-sized ones in
// points; neither ends at a size of zero or less.
TEST(AppTheme, ScaledFontsKeepTheirUnit) {
  QFont pixels;
  pixels.setPixelSize(14);
  QFont points;
  points.setPointSizeF(10);
  // 14 × 0.85 = 11.9 rounds to 12. 14 × 0.01 = 0.14 would round to 0, so it is held at 1. Point
  // sizes keep fractions: 10 × 1.05 = 10.5.
  EXPECT_EQ(AppTheme::scaled(pixels, 0.85).pixelSize(), 12);
  EXPECT_EQ(AppTheme::scaled(pixels, 0.01).pixelSize(), 1);
  EXPECT_DOUBLE_EQ(AppTheme::scaled(points, 1.05).pointSizeF(), 10.5);
}

TEST(AppTheme, TextScaleIsLimitedTo1Point6) {
  struct Row {
    std::optional<double> system;
    double used;
  };
  // Values above 1.6 are capped. A missing value or zero falls back to 1.0. Values below 1, such
  // as 0.8, are kept as given.
  const Row rows[] = {{2.0, 1.6}, {1.2, 1.2}, {1.6, 1.6}, {std::nullopt, 1.0}, {0.0, 1.0}, {0.8, 0.8}};
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(AppTheme::limitTextScale(r.system), r.used) << r.system.value_or(-1);
  }
  EXPECT_EQ(AppTheme::pixelSize(TextStyle::bodyMedium, AppTheme::limitTextScale(2.0)), 22);  // 14 x 1.6
  // At the capped scale the body style reaches the same 22 px as headlineSmall at normal scale.
  EXPECT_EQ(AppTheme::pixelSize(TextStyle::headlineSmall, 1.0), 22);
}

TEST(WindowTheme, FollowsTheModeAndInSystemModeTheDesktop) {
  struct Row {
    ThemeMode mode;
    Brightness system;
    Brightness shown;
  };
  const Row rows[] = {
      {ThemeMode::light, Brightness::dark, Brightness::light},
      {ThemeMode::dark, Brightness::light, Brightness::dark},
      {ThemeMode::system, Brightness::dark, Brightness::dark},
      {ThemeMode::system, Brightness::light, Brightness::light},
  };
  // The light and dark modes ignore the desktop; only the system mode follows it.
  for (const Row& r : rows) EXPECT_EQ(WindowTheme::resolve(r.mode, r.system), r.shown);
  EXPECT_EQ(SystemColorScheme::fromPortalValue(1), Brightness::dark);
  EXPECT_EQ(SystemColorScheme::fromPortalValue(2), Brightness::light);
  // Only 1 maps to dark; both 2 and 0 give light.
  EXPECT_EQ(SystemColorScheme::fromPortalValue(0), Brightness::light);

  testing::FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  auto* theme = new WindowTheme(&window, scope);
  // No events are processed between setting the mode and checking the result, so WindowTheme must
  // apply the change synchronously.
  scope.read(themeModeProvider).setThemeMode(ThemeMode::dark);
  EXPECT_EQ(theme->brightness(), Brightness::dark);
  EXPECT_EQ(brightnessOf(&window), Brightness::dark);
  scope.read(themeModeProvider).setThemeMode(ThemeMode::light);
  // Switching back to light repaints the window's palette with the light background.
  EXPECT_EQ(window.palette().color(QPalette::Window), AppColors::of(Brightness::light).background);
}

}  // namespace
}  // namespace pellorin
