/*
 * Implements the main window's side of the host desktop channel, and shows the instant pop-up.
 * Each outgoing call sends one named method over channel_ and turns the MethodResult into a plain
 * value in a continuation that runs with this object as context, so an error or a not-implemented
 * answer becomes false, default caps or a log line. Presses travel the other way:
 * ensureNativeDispatchHandler installs one handler for the host's calls, which runs each
 * registered listener through dispatchPress. showInstantWindow creates the pop-up window on its
 * first call and keeps its id; later calls send to that window and show it again.
 */
#include "core/services/desktop_integration.h"

#include "core/channels/window_channels.h"
#include "core/channels/window_message_hub.h"
#include "pellorin/app/host_contract.h"
#include "pellorin/app/platform_services.h"
#include "core/logging/app_log.h"

namespace pellorin {
namespace {

// A not-implemented answer is logged as "not implemented"; any other failure is logged with the
// error's message.
QString failureText(const MethodResult& r) {
  return r.isNotImplemented() ? QStringLiteral("not implemented") : r.error().message;
}

}  // namespace

const Provider<DesktopIntegration> desktopIntegrationProvider{
    "desktopIntegrationProvider", [](ProviderScope& scope) {
      return std::make_shared<DesktopIntegration>(hostChannels(scope, QLatin1StringView(desktop_channel::kName)));
    }};

QString toString(const DesktopIntegrationCaps& c) {
  // Spells the flags as "true" or "false" so the string reads the same for every caps value.
  const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringLiteral("DesktopIntegrationCaps(hotkey: %1, inject: %2, ax: %3, session: %4)")
      .arg(b(c.hotkeyAvailable), b(c.injectKeystrokes), b(c.accessibilityGranted),
           c.sessionKind.value_or(QStringLiteral("null")));
}

DesktopIntegration::DesktopIntegration(MethodChannelRegistry* registry, QObject* parent)
    : QObject(parent), channel_(QLatin1StringView(desktop_channel::kName), registry, ChannelSide::app) {}

QFuture<DesktopIntegrationCaps> DesktopIntegration::caps() {
  return channel_.invokeMethod(QLatin1StringView(desktop_channel::kCaps)).then(this, [](const MethodResult& r) {
    DesktopIntegrationCaps caps;
    // Any non-value answer returns the default struct, so all three flags are false and there is
    // no session kind.
    if (!r.isValue()) return caps;
    const QVariantMap m = r.value().toMap();  // no answer reads as an empty map
    caps.hotkeyAvailable = m.value(QLatin1StringView(desktop_channel::kHotkeyAvailable), false).toBool();
    caps.injectKeystrokes = m.value(QLatin1StringView(desktop_channel::kInjectKeystrokes), false).toBool();
    // A value answer that lacks a key gets these defaults: hotkey and inject false, accessibility
    // true. For example, {hotkeyAvailable: true} gives hotkey true, inject false, ax true and no
    // session.
    caps.accessibilityGranted = m.value(QLatin1StringView(desktop_channel::kAccessibilityGranted), true).toBool();
    // Only a string sets sessionKind; a missing, null or other-typed value leaves it empty, which
    // toString prints as "null".
    if (const QVariant s = m.value(QLatin1StringView(desktop_channel::kSessionKind)); s.typeId() == QMetaType::QString) {
      caps.sessionKind = s.toString();
    }
    return caps;
  });
}

QFuture<bool> DesktopIntegration::registerGlobalHotkey(std::function<void()> onPress) {
  // The listener is stored before the host answers and stays even when registration fails. It is
  // held by shared_ptr so the copy taken in dispatchPress shares the same callbacks.
  listeners_.append(std::make_shared<std::function<void()>>(std::move(onPress)));
  using namespace desktop_channel;
  // The key and the two modifier flags, ORed into one value, are what the host is asked to
  // register.
  const QVariantMap args{{QLatin1StringView(kKey), QLatin1StringView(kHotkeyKey)},
                         {QLatin1StringView(kModifiers), kModifierShift | kModifierCommand}};
  return channel_.invokeMethod(QLatin1StringView(kRegisterHotkey), args).then(this, [](const MethodResult& r) {
    // True only for a value answer that converts to true; an error, a not-implemented answer or an
    // empty answer gives false.
    return r.isValue() && r.value().toBool();
  });
}

QFuture<void> DesktopIntegration::unregisterGlobalHotkey() {
  // Cleared at once, before the host answers, so a press that arrives in between reaches no
  // callback.
  listeners_.clear();
  return channel_.invokeMethod(QLatin1StringView(desktop_channel::kUnregisterHotkey)).then(this, [](const MethodResult&) {});
}

QFuture<void> DesktopIntegration::callWithoutAnswer(const QString& method) {
  // The method name is captured by value for the log line; a failure still finishes the future
  // normally.
  return channel_.invokeMethod(method).then(this, [method](const MethodResult& r) {
    if (!r.isValue()) qCInfo(lcDesktop).noquote() << "desktop_integration." + method + " failed: " + failureText(r);
  });
}

// logFailure is false only for requestAccessibility, so its failures are not logged.
QFuture<bool> DesktopIntegration::callForBool(const QString& method, bool logFailure) {
  return channel_.invokeMethod(method).then(this, [method, logFailure](const MethodResult& r) {
    if (!r.isValue()) {
      if (logFailure) qCInfo(lcDesktop).noquote() << "desktop_integration." + method + " failed: " + failureText(r);
      return false;
    }
    return r.value().toBool();  // no answer reads as false
  });
}

QFuture<void> DesktopIntegration::beginCapture() { return callWithoutAnswer(QLatin1StringView(desktop_channel::kBeginCapture)); }
QFuture<void> DesktopIntegration::cancelCapture() { return callWithoutAnswer(QLatin1StringView(desktop_channel::kCancelCapture)); }
QFuture<void> DesktopIntegration::focusMainWindow() { return callWithoutAnswer(QLatin1StringView(desktop_channel::kFocusMainWindow)); }
QFuture<bool> DesktopIntegration::copySelection() { return callForBool(QLatin1StringView(desktop_channel::kInjectCopySelection), true); }
QFuture<bool> DesktopIntegration::pasteIntoCapturedTarget() { return callForBool(QLatin1StringView(desktop_channel::kFinishReplace), true); }
QFuture<bool> DesktopIntegration::requestAccessibility() {
  return callForBool(QLatin1StringView(desktop_channel::kRequestAccessibility), false);
}

void DesktopIntegration::ensureNativeDispatchHandler() {
  // Later calls return here, so the channel keeps the first handler.
  if (dispatchInstalled_) return;
  dispatchInstalled_ = true;
  // The channel holds the handler, so it guards this object by QPointer; after destruction a press
  // is still answered with success but reaches nobody.
  QPointer<DesktopIntegration> self(this);
  channel_.setMethodCallHandler([self](const MethodCall& call, MethodReply reply) {
    if (call.method != QLatin1StringView(desktop_channel::kOnHotkeyPressed)) {
      // Any method other than the press is answered with the "missing_plugin" error.
      return reply.error(QStringLiteral("missing_plugin"), QStringLiteral("desktop_integration: unknown ") + call.method);
    }
    if (self) self->dispatchPress();
    reply.success();
  });
}

void DesktopIntegration::dispatchPress() {
  // Iterates a copy, so a listener that registers or unregisters during the press does not change
  // the list being walked.
  const auto copy = listeners_;
  for (const auto& listener : copy) (*listener)();
}

QFuture<void> DesktopIntegration::showInstantWindow(const InstantSanitizePayload& payload) {
  SecondaryWindowService* windows = PlatformServices::instance().secondaryWindows();
  // The fallback logs a warning and returns focusMainWindow's future, so the caller still gets a
  // future that finishes.
  const auto unavailable = [this](const QString& error) {
    qCWarning(lcDesktop).noquote() << "Instant popup unavailable: " + error;
    return focusMainWindow();
  };
  if (windows == nullptr) return unavailable(QStringLiteral("no secondary windows"));
  // An id of 0 means no window was created yet. A failed creation (id <= 0) is not stored, so the
  // next call tries again.
  if (popupWindowId_ == 0) {
    const int id = windows->createWindow(QString::fromLatin1(kInstantPopupArgument), /*hidden=*/true);
    if (id <= 0) return unavailable(QStringLiteral("window creation failed"));
    popupWindowId_ = id;
    // The page listens from its construction on; the window shows itself
    // once this first result has reached it.
    return WindowMessageHub::instance().sendToWindow(id, ShowPayload{payload}).then(this, [](bool) {});
  }
  // The window already exists: it is only sent the payload here.
  const int id = popupWindowId_;
  // showWindow runs whatever bool the send returned. A missing window service or a failed show
  // falls back to the main window, and the fallback's future is not awaited.
  return WindowMessageHub::instance().sendToWindow(id, ShowPayload{payload}).then(this, [this, id, unavailable](bool) {
    // Whatever the page answered, the window comes back.
    if (SecondaryWindowService* w = PlatformServices::instance().secondaryWindows(); w == nullptr || !w->showWindow(id)) {
      (void)unavailable(QStringLiteral("window %1 could not be shown").arg(id));
    }
  });
}

}  // namespace pellorin
