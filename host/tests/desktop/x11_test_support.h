// Helpers for tests that run under an X server with a window manager
// (ctest label `x11`, started by scripts/x11_session.sh): a second X
// connection that types like a keyboard, and a skip when there is no X
// server at all.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "platform/x11_handles.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pellorin::testing {

inline bool hasX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

#define PELLORIN_REQUIRE_X11()                                                  \
  do {                                                                          \
    if (!::pellorin::testing::hasX11()) GTEST_SKIP() << "needs an X server (label x11)"; \
  } while (0)

inline void spinFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

inline bool spinUntilX(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

// A keyboard of its own: key events through XTest on a separate connection.
class FakeKeyboard {
 public:
  FakeKeyboard() : display_(XOpenDisplay(nullptr)) {}
  [[nodiscard]] Display* display() const { return display_.get(); }
  void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(display_.get(), XKeysymToKeycode(display_.get(), sym), down ? True : False, CurrentTime);
    XSync(display_.get(), False);
  }
  // Presses the keys in order, then releases them in reverse.
  void chord(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) key(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) key(*it, false);
  }
  void hotkey() { chord({XK_Control_L, XK_Shift_L, XK_s}); }

 private:
  host::DisplayPtr display_;
};

}  // namespace pellorin::testing
