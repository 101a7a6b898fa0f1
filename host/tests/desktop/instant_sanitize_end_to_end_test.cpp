// The whole road of the hot key under a real X server and window manager:
// another application (a helper process) with selected text, Ctrl+Shift+S
// typed through XTest, the pop-up showing the sanitized text, "Replace in
// app", and the helper's text replaced by the sanitized one.
#include <gtest/gtest.h>

#include <QApplication>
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

TEST(InstantSanitizeEndToEnd, HotkeyPopupReplace) {
  PELLORIN_REQUIRE_X11();
  qunsetenv("WAYLAND_DISPLAY");
  qputenv("XDG_SESSION_TYPE", "x11");
  auto& services = PlatformServices::instance();
  services.reset();
  // The pop-up window must go before the application object, also when an
  // assertion ends the test early.
  const std::unique_ptr<void, void (*)(void*)> resetServices(&services, [](void* s) {
    static_cast<PlatformServices*>(s)->reset();
  });
  services.registerPreferences(std::make_shared<testing::FakePreferences>());
  services.registerClipboard(std::make_shared<QtClipboard>());
  services.registerSecondaryWindows(std::make_shared<QtSecondaryWindows>());
  services.registerWindowManager(std::make_shared<X11WindowManager>());

  // The main window's engine, as the program wires it.
  auto registry = std::make_shared<MethodChannelRegistry>();
  AppEngine engine{QStringList{}};
  ProviderScope& scope = engine.scope();
  DesktopIntegrationChannel::attach(*registry, {});
  engine.attachChannel(QString::fromLatin1(desktop_channel::kName), registry);
  armInstantSanitize(scope);
  DesktopHotkeyService& service = scope.read(desktopHotkeyProvider);
  ASSERT_TRUE(testing::spinUntilX([&] { return service.isRegistered(); }, 5000)) << "hot key not registered";

  // Another application, frontmost, with its text selected.
  const QString original = u"Write to jane.roe@example.com or call +44 20 7946 0958."_qs;
  QTemporaryDir dir;
  const QString output = dir.filePath(u"helper.txt"_qs);
  QProcess helper;
  helper.start(QStringLiteral(PELLORIN_HELPER_WINDOW), {original, output});
  ASSERT_TRUE(helper.waitForStarted(5000));
  auto input = X11Input::open();
  ASSERT_TRUE(input);
  ASSERT_TRUE(testing::spinUntilX(
      [&] { return input->windowClass(input->activeWindow()).contains(u"pellorin-test-helper"_qs); }, 10000))
      << "the helper window did not become active";
  const Window helperWindow = input->activeWindow();
  testing::spinFor(200);  // the helper's selection is in place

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

  helper.kill();
  helper.waitForFinished(3000);
  services.reset();
}

}  // namespace
}  // namespace pellorin::host
