// Icons follow the theme of the window they are shown in: a page built
// before it had a window (and so in the light colours) and then shown in a
// dark one must not keep near-black icons on the dark background.
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "kit/theme/app_theme.h"
#include "kit/views/themed_widgets.h"

namespace pellorin {
namespace {

// The colour of an icon's fully opaque pixels.
QColor inkOf(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 255) return c;
    }
  }
  return {};
}

QColor buttonInk(const QToolButton* button) { return inkOf(button->icon().pixmap(20, 20).toImage()); }
QColor labelInk(const QLabel* label) { return inkOf(label->pixmap().toImage()); }

TEST(ThemedGlyph, IconsBuiltBeforeTheirWindowTakeItsTheme) {
  const AppColors& dark = AppColors::of(Brightness::dark);
  const AppColors& light = AppColors::of(Brightness::light);
  // Built as a page is: no window yet, so in the light colours.
  auto* page = new QWidget;
  QToolButton* back = iconButton(IconKind::arrowBackFine, QStringLiteral("Back"), QStringLiteral("back"), page);
  QLabel* glyph = glyphLabel(IconKind::checklist, light.accent, 24, page);
  QLabel* fixed = glyphLabel(IconKind::checklist, QColor(0x12, 0x34, 0x56), 24, page);
  EXPECT_EQ(buttonInk(back).rgb(), light.text.rgb());

  QWidget window;
  AppTheme::apply(&window, Brightness::dark, 1.0);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(page);
  window.show();
  EXPECT_EQ(buttonInk(back).rgb(), dark.text.rgb());
  EXPECT_EQ(labelInk(glyph).rgb(), AppColors::iconInk(dark.accent).rgb());
  EXPECT_EQ(labelInk(fixed).rgb(), QColor(0x12, 0x34, 0x56).rgb()) << "a colour of no palette is the caller's";

  AppTheme::apply(&window, Brightness::light, 1.0);
  EXPECT_EQ(buttonInk(back).rgb(), light.text.rgb());
  EXPECT_EQ(labelInk(glyph).rgb(), AppColors::iconInk(light.accent).rgb());

  // A view that sets an icon of its own keeps it through a theme change.
  back->setIcon(appIcon(IconKind::close, light.muted, 20));
  AppTheme::apply(&window, Brightness::dark, 1.0);
  EXPECT_EQ(buttonInk(back).rgb(), light.muted.rgb());
}

}  // namespace
}  // namespace pellorin
