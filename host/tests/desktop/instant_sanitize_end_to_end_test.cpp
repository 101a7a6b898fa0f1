// The whole road of the hot key under a real X server and window manager:
// another application (a helper process) with selected text, Ctrl+Shift+S
// typed through XTest, the pop-up showing the sanitized text, "Replace in
// app", and the helper's text replaced by the sanitized one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include "core/providers/provider_scope.h"
#include "core/screens/instant_sanitize/instant_sanitize_arming.h"
#include "core/services/desktop_hotkey_service.h"
#include "desktop/desktop_integration_channel.h"
#include "desktop/x11_window_manager.h"
#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "pellorin/app/app_engine.h"
#include "pellorin/app/host_contract.h"
#include "pellorin/app/method_channel_registry.h"
#include "pellorin/app/platform_services.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_secondary_windows.h"
#include "platform/simple_services.h"
#include "support/fake_platform.h"
#include "x11_test_support.h"

#include "desktop/x11_input.h"

#include <X11/Xatom.h>

#include <functional>

namespace pellorin::host {
namespace {

// The names in a window's _NET_WM_STATE, as the window manager sees them.
QStringList netWmState(Display* d, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  QStringList names;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &raw) != Success) {
    return names;
  }
  XDataPtr data(raw);
  for (unsigned long i = 0; i < count; ++i) {
    XFreePtr<char> name(XGetAtomName(d, reinterpret_cast<Atom*>(data.get())[i]));
    names << QString::fromLatin1(name.get());
  }
  return names;
}

InstantSanitizePopupPage* visiblePopup() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* page = w->findChild<InstantSanitizePopupPage*>(); page != nullptr && page->payload()) return page;
  }
  return nullptr;
}

// The main window's engine as the program wires it, with the hot key armed,
// and another application (a helper process) frontmost with `original`
// selected.
class HotkeySession {
 public:
  explicit HotkeySession(const QString& original) {
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "x11");
    services.reset();
    services.registerPreferences(std::make_shared<testing::FakePreferences>());
    services.registerClipboard(std::make_shared<QtClipboard>());
    services.registerSecondaryWindows(std::make_shared<QtSecondaryWindows>());
    services.registerWindowManager(std::make_shared<X11WindowManager>());
    DesktopIntegrationChannel::attach(*registry, {});
    engine.attachChannel(QString::fromLatin1(desktop_channel::kName), registry);
    armInstantSanitize(engine.scope());
    output = dir.filePath(u"helper.txt"_qs);
    helper.start(QStringLiteral(PELLORIN_HELPER_WINDOW), {original, output});
  }
  // The pop-up window must go before the application object, also when an
  // assertion ends the test early.
  ~HotkeySession() {
    helper.kill();
    helper.waitForFinished(3000);
    services.reset();
  }

  // The hot key registered and the helper window active, with its text
  // selected.
  void waitUntilReady() {
    ASSERT_TRUE(testing::spinUntilX([&] { return service().isRegistered(); }, 5000)) << "hot key not registered";
    ASSERT_TRUE(helper.waitForStarted(5000));
    ASSERT_TRUE(input);
    ASSERT_TRUE(testing::spinUntilX(
        [&] { return input->windowClass(input->activeWindow()).contains(u"pellorin-test-helper"_qs); }, 10000))
        << "the helper window did not become active";
    helperWindow = input->activeWindow();
    testing::spinFor(200);  // the helper's selection is in place
  }

  DesktopHotkeyService& service() { return engine.scope().read(desktopHotkeyProvider); }

  PlatformServices& services = PlatformServices::instance();
  std::shared_ptr<MethodChannelRegistry> registry = std::make_shared<MethodChannelRegistry>();
  AppEngine engine{QStringList{}};
  QTemporaryDir dir;
  QString output;
  QProcess helper;
  std::unique_ptr<X11Input> input = X11Input::open();
  Window helperWindow = 0;
};

TEST(InstantSanitizeEndToEnd, HotkeyPopupReplace) {
  PELLORIN_REQUIRE_X11();
  const QString original = u"Write to jane.roe@example.com or call +44 20 7946 0958."_qs;
  HotkeySession session(original);
  session.waitUntilReady();
  if (HasFatalFailure()) return;
  auto& services = session.services;
  auto& input = session.input;
  DesktopHotkeyService& service = session.service();
  const QString output = session.output;
  const Window helperWindow = session.helperWindow;

  testing::FakeKeyboard keyboard;
  keyboard.hotkey();
  InstantSanitizePopupPage* page = nullptr;
  ASSERT_TRUE(testing::spinUntilX([&] { return (page = visiblePopup()) != nullptr; }, 10000))
      << "no pop-up; last flow took " << service.lastTimings().presented << " ms";
  EXPECT_EQ(page->payload()->original, original);
  const QString sanitized = page->payload()->sanitized;
  EXPECT_FALSE(sanitized.contains(u"jane.roe@example.com"_qs)) << sanitized.toStdString();
  EXPECT_GE(page->payload()->redactions, 1);
  // The pop-up stays above other windows without a task-bar entry.
  EXPECT_TRUE(page->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(page->window()->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  const auto popupWindow = static_cast<Window>(page->window()->winId());
  QStringList state;
  EXPECT_TRUE(testing::spinUntilX(
      [&] {
        state = netWmState(input->display(), popupWindow);
        return state.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_qs) && state.contains(u"_NET_WM_STATE_ABOVE"_qs);
      },
      3000))
      << state.join(u' ').toStdString();

  // Closed, then a second press: the same window comes back, mapped and
  // again without a task-bar entry.
  const auto viewable = [&] {
    XWindowAttributes a;
    return XGetWindowAttributes(input->display(), popupWindow, &a) != 0 && a.map_state == IsViewable;
  };
  page->findChild<QWidget*>(u"closeButton"_qs)->setFocus();
  QMetaObject::invokeMethod(page->findChild<QWidget*>(u"closeButton"_qs), "click");
  ASSERT_TRUE(testing::spinUntilX([&] { return !viewable(); }, 3000));
  input->activate(helperWindow);
  ASSERT_TRUE(testing::spinUntilX([&] { return input->activeWindow() == helperWindow; }, 3000));
  // The clipboard still holds the first copy; an identical copy would not
  // count as a capture.
  services.clipboard()->setText(u"something else"_qs);
  keyboard.hotkey();
  ASSERT_TRUE(testing::spinUntilX([&] { return viewable() && visiblePopup() == page; }, 10000));
  EXPECT_TRUE(testing::spinUntilX(
      [&] { return netWmState(input->display(), popupWindow).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_qs); }, 3000));

  page->findChild<QPushButton*>(u"replaceButton"_qs)->click();
  QString pasted;
  ASSERT_TRUE(testing::spinUntilX(
      [&] {
        QFile f(output);
        if (f.open(QIODevice::ReadOnly)) pasted = QString::fromUtf8(f.readAll());
        return pasted == sanitized;
      },
      10000))
      << "helper holds: " << pasted.toStdString();
  EXPECT_TRUE(testing::spinUntilX([&] { return !page->window()->isVisible() && !viewable(); }, 3000));
  EXPECT_EQ(input->activeWindow(), helperWindow);
}

// A close by the window manager (Alt+F4, or the title bar's close button,
// for which a pager's _NET_CLOSE_WINDOW stands) is the pop-up's own close:
// the clipboard gets back what it held before the press, not the
// unsanitized selection, and the next press puts back the clipboard from
// before itself, not from before the earlier press.
TEST(InstantSanitizeEndToEnd, WindowManagerCloseGivesTheEarlierClipboardBack) {
  PELLORIN_REQUIRE_X11();
  const QString original = u"Call Sam Rivers on +44 20 7946 0321 or sam.rivers@example.org."_qs;
  HotkeySession session(original);
  session.waitUntilReady();
  if (HasFatalFailure()) return;
  Display* const display = session.input->display();
  const struct {
    const char* how;
    std::function<void(testing::FakeKeyboard&, Window)> close;
  } rows[] = {
      {"_NET_CLOSE_WINDOW",
       [display](testing::FakeKeyboard&, Window popup) {
         XEvent e{};
         e.xclient.type = ClientMessage;
         e.xclient.window = popup;
         e.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
         e.xclient.format = 32;
         e.xclient.data.l[0] = CurrentTime;
         e.xclient.data.l[1] = 2;  // a pager's request
         XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
         XFlush(display);
       }},
      {"Alt+F4", [](testing::FakeKeyboard& keyboard, Window) { keyboard.chord({XK_Alt_L, XK_F4}); }},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  testing::FakeKeyboard keyboard;
  InstantSanitizePopupPage* page = nullptr;
  // One press from the helper: the pop-up shows (and is active, so that a
  // key reaches it); its native window.
  const auto press = [&]() -> Window {
    session.input->activate(session.helperWindow);
    if (!testing::spinUntilX([&] { return session.input->activeWindow() == session.helperWindow; }, 3000)) return 0;
    keyboard.hotkey();
    if (!testing::spinUntilX([&] { return (page = visiblePopup()) != nullptr; }, 10000)) return 0;
    const auto popup = static_cast<Window>(page->window()->winId());
    const auto focused = [&] { return session.input->activeWindow() == popup && page->window()->isActiveWindow(); };
    if (!testing::spinUntilX(focused, 3000)) return 0;
    return popup;
  };
  const auto hidden = [&](Window popup) { return !session.input->isViewable(popup) && !page->window()->isVisible(); };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    clipboard->setText(u"earlier clipboard"_qs);
    const Window popup = press();
    ASSERT_NE(popup, 0u) << "no active pop-up";
    EXPECT_EQ(page->payload()->original, original);
    r.close(keyboard, popup);
    ASSERT_TRUE(testing::spinUntilX([&] { return hidden(popup); }, 5000)) << "the window manager did not close it";
    EXPECT_TRUE(testing::spinUntilX([&] { return clipboard->text() == u"earlier clipboard"_qs; }, 3000))
        << "the clipboard holds: " << clipboard->text().toStdString();

    // The user copies something else; the next press, closed with the
    // pop-up's own button, gives that back.
    clipboard->setText(u"newer clipboard"_qs);
    const Window again = press();  // a window closed by its manager may come back as a new one
    ASSERT_NE(again, 0u) << "no pop-up for the second press";
    QStringList state;
    EXPECT_TRUE(testing::spinUntilX(
        [&] {
          state = netWmState(display, again);
          return state.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_qs) && state.contains(u"_NET_WM_STATE_ABOVE"_qs);
        },
        3000))
        << "shown again without its window-manager states: " << state.join(u' ').toStdString();
    QMetaObject::invokeMethod(page->findChild<QWidget*>(u"closeButton"_qs), "click");
    ASSERT_TRUE(testing::spinUntilX([&] { return hidden(again); }, 5000));
    EXPECT_TRUE(testing::spinUntilX([&] { return clipboard->text() == u"newer clipboard"_qs; }, 3000))
        << "the clipboard holds: " << clipboard->text().toStdString();
  }
}

}  // namespace
}  // namespace pellorin::host
