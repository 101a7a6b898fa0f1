/*
 * Implements the host side of the desktop channel. attach creates the object as a child of the
 * registry and installs a handler that forwards each call to handle, which dispatches on the exact
 * method name. The constructor opens the X11 hot key and input connections only in an X11 session.
 * A hot key press is sent back to the application through onPressed. Text replacement runs in
 * order: beginCapture stores the active window in captured_, then finishReplace activates that
 * window and polls through pasteWhenActive before typing the paste chord.
 */
#include "desktop/desktop_integration_channel.h"

#include <QGuiApplication>
#include <QTimer>

#include "desktop/x11_hotkey.h"
#include "desktop/x11_input.h"
#include "host_log.h"
#include "pellorin/app/host_contract.h"

#include <X11/keysym.h>

namespace pellorin::host {
namespace {

// How long the copy chord waits for the user to let go of the hot key.
constexpr int kKeyReleaseLimitMs = 1000;

}  // namespace

DesktopIntegrationChannel* DesktopIntegrationChannel::attach(MethodChannelRegistry& registry,
                                                             std::function<void()> focusMainWindow) {
  auto* channel = new DesktopIntegrationChannel(registry, std::move(focusMainWindow));
  // The handler holds a QPointer, so a call that arrives after the channel has been destroyed
  // answers not implemented instead of reaching a deleted object.
  QPointer<DesktopIntegrationChannel> alive(channel);
  registry.setMethodCallHandler(QLatin1StringView(desktop_channel::kName), ChannelSide::host,
                                [alive](const MethodCall& call, MethodReply reply) {
                                  if (!alive) return reply.notImplemented();
                                  alive->handle(call, reply);
                                });
  return channel;
}

QString DesktopIntegrationChannel::sessionKind() {
  // The value is lower-cased so that any capitalisation of "wayland" matches.
  const QByteArray type = qgetenv("XDG_SESSION_TYPE").toLower();
  // Under XWayland a grab only sees X clients' keys: for the user the hot
  // key would work in some applications and not in others.
  if (type == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty()) return QStringLiteral("wayland");
  // With neither Wayland marker set, a DISPLAY means an X server. With none of these set, the
  // result is empty, which caps reports as a null sessionKind.
  if (!qgetenv("DISPLAY").isEmpty()) return QStringLiteral("x11");
  return {};
}

DesktopIntegrationChannel::DesktopIntegrationChannel(MethodChannelRegistry& registry,
                                                     std::function<void()> focusMainWindow)
    : QObject(&registry), registry_(&registry), focusMainWindow_(std::move(focusMainWindow)) {
  x11_ = sessionKind() == QLatin1String("x11");
  if (x11_) {
    hotkey_ = X11Hotkey::open();
    input_ = X11Input::open();
    // Both connections are needed. If either fails, both are released and x11_ is cleared, so caps
    // reports no hot key and the calls answer false.
    if (!hotkey_ || !input_) {
      qCWarning(lcDesktop) << "desktop integration: no X connection; hot key unavailable";
      x11_ = false;
      hotkey_.reset();
      input_.reset();
    }
  }
  // The signal is connected only when the grab connection exists.
  if (hotkey_) connect(hotkey_.get(), &X11Hotkey::pressed, this, &DesktopIntegrationChannel::onPressed);
}

DesktopIntegrationChannel::~DesktopIntegrationChannel() = default;

QVariantMap DesktopIntegrationChannel::caps() const {
  // Typing keystrokes needs the XTest extension on the input connection, on top of an X11 session.
  const bool inject = x11_ && input_ && input_->hasXTest();
  const QString session = sessionKind();
  using namespace desktop_channel;
  return {{QLatin1StringView(kHotkeyAvailable), x11_},
          {QLatin1StringView(kInjectKeystrokes), inject},
          {QLatin1StringView(kAccessibilityGranted), inject},
          {QLatin1StringView(kSessionKind), session.isEmpty() ? QVariant() : QVariant(session)}};
}

void DesktopIntegrationChannel::handle(const MethodCall& call, const MethodReply& reply) {
  using namespace desktop_channel;
  const auto is = [&call](const char* name) { return call.method == QLatin1StringView(name); };
  if (is(kCaps)) return reply.success(caps());
  if (is(kRegisterHotkey)) {
    if (call.arguments.typeId() != QMetaType::QVariantMap) return reply.error(QLatin1StringView(channel_error::kArgs), QStringLiteral("missing args"));
    const QVariantMap args = call.arguments.toMap();
    const QVariant key = args.value(QLatin1StringView(kKey));
    const QVariant modifiers = args.value(QLatin1StringView(kModifiers));
    const bool isInt = modifiers.typeId() == QMetaType::Int || modifiers.typeId() == QMetaType::LongLong;
    // Inside the map, a key that is not a string falls back to kHotkeyKey, and modifiers that are
    // not integers fall back to 0. For example, {"key": "s", "modifiers": 3} becomes
    // registerHotkey("s", 3).
    return reply.success(registerHotkey(key.typeId() == QMetaType::QString ? key.toString() : QLatin1StringView(kHotkeyKey),
                                        isInt ? modifiers.toLongLong() : 0));
  }
  if (is(kUnregisterHotkey)) {
    if (hotkey_) hotkey_->ungrab();
    return reply.success();
  }
  if (is(kBeginCapture)) {
    // Without an input connection this stores 0, which finishReplace treats as no captured window.
    captured_ = input_ ? input_->activeWindow() : 0;
    return reply.success();
  }
  if (is(kCancelCapture)) {
    captured_ = 0;
    return reply.success();
  }
  if (is(kInjectCopySelection)) return reply.success(copySelection());
  if (is(kFinishReplace)) return finishReplace(reply);
  if (is(kRequestAccessibility)) return reply.success(x11_ && input_ && input_->hasXTest());
  if (is(kFocusMainWindow)) {
    if (focusMainWindow_) focusMainWindow_();
    return reply.success();
  }
  reply.notImplemented();
}

bool DesktopIntegrationChannel::registerHotkey(const QString& key, qint64 modifiers) {
  if (!hotkey_) return false;
  hotkey_->ungrab();
  // The existing grab has already been released, so an unsupported key leaves no hot key at all.
  // Only kHotkeyKey is accepted (compared upper-cased), and it is grabbed as XK_s. With modifiers
  // 3, both bits are set and the mask becomes ShiftMask | ControlMask.
  if (key.toUpper() != QLatin1StringView(desktop_channel::kHotkeyKey)) return false;
  unsigned int mask = 0;
  if ((modifiers & desktop_channel::kModifierShift) != 0) mask |= ShiftMask;
  if ((modifiers & desktop_channel::kModifierCommand) != 0) mask |= ControlMask;
  return hotkey_->grab(XK_s, mask);
}

bool DesktopIntegrationChannel::copySelection() {
  if (!input_) return false;
  // Waiting lets the injected chord avoid combining with keys the user still holds. The wait is
  // bounded, and a timeout only logs.
  if (!input_->waitForKeysReleased(kKeyReleaseLimitMs)) {
    qCInfo(lcDesktop) << "keys still held after" << kKeyReleaseLimitMs << "ms; copying anyway";
  }
  // The chord goes to the window that has focus, which is the captured one
  // unless the user moved on; the paste is checked more strictly.
  return input_->sendChord(XK_c, input_->isTerminal(input_->activeWindow()));
}

void DesktopIntegrationChannel::finishReplace(const MethodReply& reply) {
  const unsigned long target = captured_;
  // If no window was captured, or the captured window has closed since beginCapture, the call
  // answers false without typing anything.
  if (!input_ || target == 0 || !input_->exists(target)) {
    captured_ = 0;
    return reply.success(false);
  }
  input_->activate(target);
  // Passing kPasteDelayMs as waitedMs makes the first step the full pause rather than a recheck.
  pasteWhenActive(reply, target, kPasteDelayMs);
}

void DesktopIntegrationChannel::pasteWhenActive(const MethodReply& reply, unsigned long target, int waitedMs) {
  QPointer<DesktopIntegrationChannel> self(this);
  // The first call waits 80 ms. While the window is not active, each recheck follows 20 ms later,
  // at 100, 120, and so on. The check at 400 no longer passes waitedMs < kActivationLimitMs, so
  // the wait gives up there.
  const int step = waitedMs == kPasteDelayMs ? kPasteDelayMs : kActivationRecheckMs;
  // The reply is answered from this callback, not from finishReplace.
  QTimer::singleShot(step, this, [self, reply, target, waitedMs] {
    if (!self || !self->input_) return reply.success(false);
    // Only into the window the text came from. A busy window manager may
    // take a moment longer than the pause; past the limit (or when focus
    // went elsewhere for good) the user pastes by hand.
    if (self->input_->activeWindow() != target || !self->input_->isViewable(target)) {
      if (waitedMs < kActivationLimitMs) return self->pasteWhenActive(reply, target, waitedMs + kActivationRecheckMs);
      self->captured_ = 0;
      return reply.success(false);
    }
    const bool pasted = self->input_->sendChord(XK_v, self->input_->isTerminal(target));
    self->captured_ = 0;
    reply.success(pasted);
  });
}

void DesktopIntegrationChannel::onPressed() {
  // registry_ is a QPointer, so a press arriving after the registry is gone does nothing.
  if (!registry_) return;
  // The answer is of no interest; the application runs its flow.
  (void)registry_->invoke(QLatin1StringView(desktop_channel::kName), ChannelSide::app,
                          MethodCall{QLatin1StringView(desktop_channel::kOnHotkeyPressed), {}});
}

}  // namespace pellorin::host
