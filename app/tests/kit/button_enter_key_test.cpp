// Enter and Return on a focused button, in a themed window: what Space does,
// for every kind of button the screens use, without a shortcut bound to
// Enter taking the key first and without the button changing size.
#include "kit/button_enter_key.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kit/theme/app_theme.h"
#include "kit/views/themed_widgets.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {
namespace {

struct ButtonKind {
  const char* name;
  std::function<QAbstractButton*(QWidget*)> make;
  bool pressedByEnter;
};

const ButtonKind kKinds[] = {
    {"plain push button", [](QWidget* p) { return new QPushButton(QStringLiteral("Open File"), p); }, true},
    {"filled button", [](QWidget* p) { return variantButton(QStringLiteral("Copy"), "filled", {}, p); }, true},
    {"checkable chip",
     [](QWidget* p) {
       QPushButton* chip = variantButton(QStringLiteral("Legal"), "chip", {}, p);
       chip->setCheckable(true);
       return chip;
     },
     true},
    {"tool button",
     [](QWidget* p) {
       auto* b = new QToolButton(p);
       b->setText(QStringLiteral("Settings"));
       b->setFocusPolicy(Qt::StrongFocus);
       return b;
     },
     true},
    {"switch",
     [](QWidget* p) {
       auto* s = new ToggleSwitch(p);
       s->setFocusPolicy(Qt::StrongFocus);
       return s;
     },
     true},
    // In a dialog Enter on a check box means the dialog's answer: Qt's way.
    {"check box", [](QWidget* p) { return new QCheckBox(QStringLiteral("Include device"), p); }, false},
};

const struct {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
} kEnterKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

TEST(ButtonEnterKey, EnterPressesTheFocusedButtonBeforeAnyShortcut) {
  for (const ButtonKind& kind : kKinds) {
    for (const auto& enter : kEnterKeys) {
      SCOPED_TRACE(std::string(kind.name) + ", " + enter.name);
      QWidget window;
      auto* row = new QHBoxLayout(&window);
      AppTheme::apply(&window, Brightness::light, 1.0);
      QAbstractButton* button = kind.make(&window);
      row->addWidget(button);
      // A page's own Enter, as the introduction binds it to "Get started".
      int pageEnters = 0;
      auto* pageEnter = new QShortcut(QKeySequence(enter.key), &window, nullptr, nullptr,
                                      Qt::WidgetWithChildrenShortcut);
      QObject::connect(pageEnter, &QShortcut::activated, [&] { ++pageEnters; });
      int clicks = 0;
      QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
      window.show();
      window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      const QSize before = button->sizeHint();
      button->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(button->hasFocus());
      EXPECT_EQ(button->sizeHint(), before) << "focus must not resize the button";

      QTest::keyClick(button, enter.key, enter.modifiers);
      EXPECT_EQ(clicks, kind.pressedByEnter ? 1 : 0);
      if (kind.pressedByEnter) {
        EXPECT_EQ(pageEnters, 0) << "the focused button takes Enter, not the page";
        if (button->isCheckable()) {
          EXPECT_TRUE(button->isChecked());
        }
      }
      EXPECT_EQ(button->sizeHint(), before);

      // A held key's repeats press nothing more.
      QKeyEvent repeat(QEvent::KeyPress, enter.key, enter.modifiers, QString(), true);
      QApplication::sendEvent(button, &repeat);
      EXPECT_EQ(clicks, kind.pressedByEnter ? 1 : 0);

      // Without the focus, Enter is the page's again.
      button->setEnabled(false);
      QTest::keyClick(&window, enter.key, enter.modifiers);
      EXPECT_EQ(clicks, kind.pressedByEnter ? 1 : 0);
    }
  }
}

TEST(ButtonEnterKey, ModifiedEnterIsLeftToShortcuts) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  AppTheme::apply(&window, Brightness::dark, 1.0);
  auto* button = new QPushButton(QStringLiteral("Open File"), &window);
  row->addWidget(button);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(clicks, 0);
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pellorin
