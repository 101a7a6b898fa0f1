// The host's desktop-integration channel against a real X server with a
// window manager: argument errors, grabs (re-registering, a rival client,
// Num Lock on, auto-repeat) and the capture calls.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "pellorin/app/host_contract.h"
#include "pellorin/app/method_channel_registry.h"
#include "desktop/desktop_integration_channel.h"
#include "support/await_future.h"
#include "x11_test_support.h"

#include "desktop/x11_error_trap.h"
#include "desktop/x11_input.h"

namespace pellorin::host {
namespace {

using testing::FakeKeyboard;

// The channel's name, shared by the host and app sides of the registry.
const QString kChannel = QString::fromLatin1(desktop_channel::kName);

class ChannelTest : public ::testing::Test {
 protected:
  // Skips without an X server. It then forces an X11 session in the environment before attaching,
  // so the channel sees X11 as the Wayland test shows it reads it. The focus callback only counts
  // requests.
  void SetUp() override {
    PELLORIN_REQUIRE_X11();
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "x11");
    DesktopIntegrationChannel::attach(registry, [this] { ++focusRequests; });
    // The app side counts onHotkeyPressed calls and answers success to every call, so the channel
    // never waits on an unanswered call.
    registry.setMethodCallHandler(kChannel, ChannelSide::app, [this](const MethodCall& call, MethodReply reply) {
      if (call.method == u"onHotkeyPressed") ++presses;
      reply.success();
    });
  }
  // Frees any grab a test left, so the next test's rival client can take the key; the answer is
  // ignored.
  void TearDown() override { (void)call(u"unregisterHotkey"_qs); }

  // Waits up to five seconds. With no answer it yields a "test" failure, so assertions see an
  // error instead of an empty optional.
  MethodResult call(const QString& method, const QVariant& args = {}) {
    return testing::await(registry.invoke(kChannel, ChannelSide::host, {method, args}), 5000)
        .value_or(MethodResult::failure(u"test"_qs, u"no answer"_qs));
  }
  bool registerHotkey(const QVariant& args) {
    const MethodResult r = call(u"registerHotkey"_qs, args);
    return r.isValue() && r.value().toBool();
  }
  // Whether another client can take Ctrl+Shift+S right now (it is released
  // again at once).
  bool rivalCanGrab() {
    // Uses the fake keyboard's own X connection, a client separate from the channel's.
    Display* d = keyboard.display();
    const int code = XKeysymToKeycode(d, XK_s);
    // The error trap records whether the server refused the grab because another client holds it.
    XErrorTrap trap(d);
    XGrabKey(d, code, ShiftMask | ControlMask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    const bool failed = trap.failed();
    // Releases the probe grab and syncs, so it never blocks the channel's next registration.
    XUngrabKey(d, code, ShiftMask | ControlMask, DefaultRootWindow(d));
    XSync(d, False);
    return !failed;
  }
  int pressesAfter(const std::function<void()>& typing) {
    // The count is reset, then events are processed for 300 ms, so the channel can deliver the
    // presses typed on the other connection.
    presses = 0;
    typing();
    testing::spinFor(300);
    return presses;
  }

  MethodChannelRegistry registry;
  FakeKeyboard keyboard;
  int presses = 0;
  int focusRequests = 0;
};

TEST_F(ChannelTest, CapsOnAnX11Session) {
  const MethodResult r = call(u"caps"_qs);
  ASSERT_TRUE(r.isValue());
  EXPECT_EQ(r.value().toMap(), (QVariantMap{{u"hotkeyAvailable"_qs, true},
                                            {u"injectKeystrokes"_qs, true},
                                            {u"accessibilityGranted"_qs, true},
                                            {u"sessionKind"_qs, u"x11"_qs}}));
  EXPECT_EQ(call(u"requestAccessibility"_qs).value(), QVariant(true));
}

TEST_F(ChannelTest, RegisterHotkeyArguments) {
  struct Row {
    const char* name;
    QVariant args;
    std::optional<bool> answer;  // none: the "args" error
    bool grabsCtrlShiftS;
  };
  const Row rows[] = {
      {"lower-case key", QVariantMap{{u"key"_qs, u"s"_qs}, {u"modifiers"_qs, 3}}, true, true},
      {"another key removes the earlier one", QVariantMap{{u"key"_qs, u"A"_qs}, {u"modifiers"_qs, 3}}, false, false},
      {"defaults: S without modifiers", QVariantMap{}, true, false},
      {"key not a string", QVariantMap{{u"key"_qs, 5}, {u"modifiers"_qs, 3}}, true, true},
      {"a list", QVariantList{u"S"_qs, 3}, std::nullopt, true},  // unchanged
      {"no arguments", QVariant(), std::nullopt, true},
  };
  // The rows run in order on one channel, so each grab column reflects the earlier rows. The
  // failed "A" row still dropped the Ctrl+Shift+S grab. The row with a non-string key grabbed it
  // again. The list row and the no-argument row leave that grab in place.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const MethodResult result = call(u"registerHotkey"_qs, r.args);
    if (r.answer) {
      ASSERT_TRUE(result.isValue()) << describe(result).toStdString();
      EXPECT_EQ(result.value().toBool(), *r.answer);
    } else {
      ASSERT_TRUE(result.isError());
      EXPECT_EQ(result.error(), (MethodError{u"args"_qs, u"missing args"_qs, {}}));
    }
    EXPECT_EQ(!rivalCanGrab(), r.grabsCtrlShiftS);
  }
}

TEST_F(ChannelTest, ReRegisteringKeepsOneGrabAndUnregisterFreesIt) {
  const QVariantMap args{{u"key"_qs, u"S"_qs}, {u"modifiers"_qs, 3}};
  // A second registration of the same key answers true and adds no second grab: one press gives
  // one event.
  ASSERT_TRUE(registerHotkey(args));
  ASSERT_TRUE(registerHotkey(args));
  EXPECT_FALSE(rivalCanGrab());
  EXPECT_EQ(pressesAfter([&] { keyboard.hotkey(); }), 1);
  // After unregistering, the key is free for other clients and presses no longer reach the app.
  EXPECT_TRUE(call(u"unregisterHotkey"_qs).isValue());
  EXPECT_TRUE(rivalCanGrab());
  EXPECT_EQ(pressesAfter([&] { keyboard.hotkey(); }), 0);
}

TEST_F(ChannelTest, AGrabHeldByAnotherClientAnswersFalse) {
  Display* rival = keyboard.display();
  const int code = XKeysymToKeycode(rival, XK_s);
  // The rival takes Ctrl+Shift+S first and syncs, so the grab is in place before the channel
  // tries.
  XGrabKey(rival, code, ShiftMask | ControlMask, DefaultRootWindow(rival), False, GrabModeAsync, GrabModeAsync);
  XSync(rival, False);
  EXPECT_FALSE(registerHotkey(QVariantMap{{u"key"_qs, u"S"_qs}, {u"modifiers"_qs, 3}}));
  XUngrabKey(rival, code, ShiftMask | ControlMask, DefaultRootWindow(rival));
  XSync(rival, False);
  // Nothing of ours stayed behind, and the next try succeeds.
  EXPECT_TRUE(rivalCanGrab());
  EXPECT_TRUE(registerHotkey(QVariantMap{{u"key"_qs, u"S"_qs}, {u"modifiers"_qs, 3}}));
}

TEST_F(ChannelTest, OnePressPerPhysicalPressWithLocksAndAutoRepeat) {
  ASSERT_TRUE(registerHotkey(QVariantMap{{u"key"_qs, u"S"_qs}, {u"modifiers"_qs, 3}}));
  EXPECT_EQ(pressesAfter([&] { keyboard.hotkey(); }), 1);
  // Held S: the keyboard repeats the press; one event until the release.
  EXPECT_EQ(pressesAfter([&] {
              keyboard.key(XK_Control_L, true);
              keyboard.key(XK_Shift_L, true);
              for (int i = 0; i < 4; ++i) keyboard.key(XK_s, true);
              keyboard.key(XK_s, false);
              keyboard.key(XK_Shift_L, false);
              keyboard.key(XK_Control_L, false);
            }),
            1);
  // Num Lock and Caps Lock on.
  for (const KeySym lock : {XK_Num_Lock, XK_Caps_Lock}) {
    keyboard.chord({lock});  // toggles the lock on
    EXPECT_EQ(pressesAfter([&] { keyboard.hotkey(); }), 1) << XKeysymToString(lock);
    keyboard.chord({lock});  // and off again
  }
  // Other chords are not ours.
  EXPECT_EQ(pressesAfter([&] { keyboard.chord({XK_Control_L, XK_s}); }), 0);
}

TEST_F(ChannelTest, CaptureCalls) {
  // Without a capture, finishReplace answers false.
  EXPECT_EQ(call(u"finishReplace"_qs).value(), QVariant(false));  // no capture
  // A capture that was started and cancelled leaves nothing for finishReplace either.
  EXPECT_TRUE(call(u"beginCapture"_qs).isValue());
  EXPECT_TRUE(call(u"cancelCapture"_qs).isValue());
  EXPECT_EQ(call(u"finishReplace"_qs).value(), QVariant(false));
  // focusMainWindow calls the focus callback given to attach exactly once.
  EXPECT_TRUE(call(u"focusMainWindow"_qs).isValue());
  EXPECT_EQ(focusRequests, 1);
  EXPECT_TRUE(call(u"focus"_qs).isNotImplemented());
  EXPECT_EQ(call(u"injectCopySelection"_qs).value(), QVariant(true));
}

// The captured window cannot come back (it was withdrawn): nothing is typed
// anywhere and the answer is false, so the pop-up shows its notice.
TEST_F(ChannelTest, FinishReplaceNeverPastesIntoAnotherWindow) {
  QWidget captured;
  captured.setWindowTitle(u"captured"_qs);
  captured.resize(200, 100);
  captured.show();
  captured.activateWindow();
  auto input = X11Input::open();
  const auto id = static_cast<Window>(captured.winId());
  // The capture must see this window as the active one, so the test waits for the window manager
  // to activate it.
  ASSERT_TRUE(testing::spinUntilX([&] { return input->activeWindow() == id; }, 5000));
  ASSERT_TRUE(call(u"beginCapture"_qs).isValue());
  captured.hide();
  // Waits until the server reports the window unmapped before finishing.
  ASSERT_TRUE(testing::spinUntilX([&] { return !input->isViewable(id); }, 5000));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(call(u"finishReplace"_qs).value(), QVariant(false));
  // The paste delay elapses before the channel finds the window gone, so the false answer comes at
  // least kPasteDelayMs after the call.
  EXPECT_GE(clock.elapsed(), DesktopIntegrationChannel::kPasteDelayMs);
  // The capture is spent.
  EXPECT_EQ(call(u"finishReplace"_qs).value(), QVariant(false));
}

TEST(ChannelSessionTest, WaylandSessionOffersNothing) {
  PELLORIN_REQUIRE_X11();
  // The environment is restored right after the caps call, before any assertion can end the test,
  // so later tests still see X11.
  qputenv("XDG_SESSION_TYPE", "wayland");
  MethodChannelRegistry registry;
  DesktopIntegrationChannel::attach(registry, {});
  const auto caps = testing::await(registry.invoke(kChannel, ChannelSide::host, {u"caps"_qs, {}}), 5000);
  qputenv("XDG_SESSION_TYPE", "x11");
  ASSERT_TRUE(caps && caps->isValue());
  EXPECT_EQ(caps->value().toMap().value(u"hotkeyAvailable"_qs), QVariant(false));
  EXPECT_EQ(caps->value().toMap().value(u"injectKeystrokes"_qs), QVariant(false));
  EXPECT_EQ(caps->value().toMap().value(u"sessionKind"_qs), QVariant(u"wayland"_qs));
  // On Wayland, registration answers false rather than returning an argument error.
  const auto reg = testing::await(
      registry.invoke(kChannel, ChannelSide::host, {u"registerHotkey"_qs, QVariantMap{{u"modifiers"_qs, 3}}}), 5000);
  ASSERT_TRUE(reg && reg->isValue());
  EXPECT_FALSE(reg->value().toBool());
}

}  // namespace
}  // namespace pellorin::host
