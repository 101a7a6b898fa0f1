// The keyboard focus on chips and on the segments of a segmented control
// is a ring of its own, in both themes: it never looks like the accent
// border and tint that mark the selected chip or segment, and it does not
// change the control's size.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "features/inspector/options_cards.h"
#include "features/inspector/preview_views.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"

namespace pellorin {
namespace {

// The colour in the middle of the control's top edge, where its border is.
QColor topEdge(QPushButton* b) {
  const QImage image = b->grab().toImage();
  return image.pixelColor(image.width() / 2, 1);
}

int distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(FocusRings, FocusedChipsAndSegmentsAreRingedNotSelected) {
  const struct {
    const char* control;
    std::function<QWidget*(QWidget*)> make;
    const char* button;
  } controls[] = {
      {"profile chip", [](QWidget* p) { return new ProfileSelector(p); }, "profileChip_legal"},
      {"preview mode segment", [](QWidget* p) { return new PreviewSideBySideView(p); }, "modeClean"},
  };
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    for (const auto& c : controls) {
      SCOPED_TRACE(std::string(c.control) + (brightness == Brightness::dark ? ", dark" : ", light"));
      QWidget window;
      window.resize(900, 600);
      AppTheme::apply(&window, brightness, 1.0);
      auto* col = new QVBoxLayout(&window);
      col->addWidget(c.make(&window));
      window.show();
      window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      auto* b = window.findChild<QPushButton*>(QString::fromLatin1(c.button));
      ASSERT_NE(b, nullptr);
      const AppColors& colors = AppColors::of(brightness);
      const QSize size = b->size();

      b->setChecked(true);
      window.setFocus();
      QCoreApplication::processEvents();
      const QColor selected = topEdge(b);
      b->setChecked(false);
      b->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      ASSERT_TRUE(b->hasFocus());
      const QColor focused = topEdge(b);
      b->setChecked(true);
      const QColor selectedAndFocused = topEdge(b);

      EXPECT_LT(distance(focused, colors.text), distance(focused, colors.accent))
          << "focus ring " << focused.name().toStdString() << " reads as the accent";
      EXPECT_GT(distance(focused, selected), 120)
          << "focused " << focused.name().toStdString() << " vs selected " << selected.name().toStdString();
      EXPECT_LT(distance(selectedAndFocused, focused), 60) << "the ring shows on a selected control too";
      EXPECT_EQ(b->size(), size) << "the ring takes no room of its own";
    }
  }
}

}  // namespace
}  // namespace pellorin
