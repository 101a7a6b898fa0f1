#include "core/services/desktop_integration.h"

#include <QLoggingCategory>
#include <QPromise>

#include <nlohmann/json.hpp>

#include "core/channels/window_channels.h"
#include "core/channels/window_message_hub.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

Q_LOGGING_CATEGORY(lcDesktop, "pellorin.desktop")

QString failureText(const MethodResult& r) {
  return r.isNotImplemented() ? QStringLiteral("not implemented") : r.error().message;
}

}  // namespace

const Provider<DesktopIntegration> desktopIntegrationProvider{
    "desktopIntegrationProvider", [](ProviderScope& scope) {
      return std::make_shared<DesktopIntegration>(hostChannels(scope, QString::fromLatin1(DesktopIntegration::kChannelName)));
    }};

QString toString(const DesktopIntegrationCaps& c) {
  const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringLiteral("DesktopIntegrationCaps(hotkey: %1, inject: %2, ax: %3, session: %4)")
      .arg(b(c.hotkeyAvailable), b(c.injectKeystrokes), b(c.accessibilityGranted),
           c.sessionKind.value_or(QStringLiteral("null")));
}

DesktopIntegration::DesktopIntegration(MethodChannelRegistry* registry, QObject* parent)
    : QObject(parent), channel_(QString::fromLatin1(kChannelName), registry, ChannelSide::app) {}

QFuture<DesktopIntegrationCaps> DesktopIntegration::caps() {
  return channel_.invokeMethod(QStringLiteral("caps")).then(this, [](const MethodResult& r) {
    DesktopIntegrationCaps caps;
    if (!r.isValue()) return caps;
    const QVariantMap m = r.value().toMap();  // no answer reads as an empty map
    caps.hotkeyAvailable = m.value(QStringLiteral("hotkeyAvailable"), false).toBool();
    caps.injectKeystrokes = m.value(QStringLiteral("injectKeystrokes"), false).toBool();
    caps.accessibilityGranted = m.value(QStringLiteral("accessibilityGranted"), true).toBool();
    if (const QVariant s = m.value(QStringLiteral("sessionKind")); s.typeId() == QMetaType::QString) {
      caps.sessionKind = s.toString();
    }
    return caps;
  });
}

QFuture<bool> DesktopIntegration::registerGlobalHotkey(std::function<void()> onPress) {
  listeners_.append(std::make_shared<std::function<void()>>(std::move(onPress)));
  // Bit 0 Shift, bit 1 the command key (Control on this desktop).
  const QVariantMap args{{QStringLiteral("key"), QStringLiteral("S")}, {QStringLiteral("modifiers"), 3}};
  return channel_.invokeMethod(QStringLiteral("registerHotkey"), args).then(this, [](const MethodResult& r) {
    return r.isValue() && r.value().toBool();
  });
}

QFuture<void> DesktopIntegration::unregisterGlobalHotkey() {
  listeners_.clear();
  return channel_.invokeMethod(QStringLiteral("unregisterHotkey")).then(this, [](const MethodResult&) {});
}

QFuture<void> DesktopIntegration::callWithoutAnswer(const QString& method) {
  return channel_.invokeMethod(method).then(this, [method](const MethodResult& r) {
    if (!r.isValue()) qCInfo(lcDesktop).noquote() << "desktop_integration." + method + " failed: " + failureText(r);
  });
}

QFuture<bool> DesktopIntegration::callForBool(const QString& method, bool logFailure) {
  return channel_.invokeMethod(method).then(this, [method, logFailure](const MethodResult& r) {
    if (!r.isValue()) {
      if (logFailure) qCInfo(lcDesktop).noquote() << "desktop_integration." + method + " failed: " + failureText(r);
      return false;
    }
    return r.value().toBool();  // no answer reads as false
  });
}

QFuture<void> DesktopIntegration::beginCapture() { return callWithoutAnswer(QStringLiteral("beginCapture")); }
QFuture<void> DesktopIntegration::cancelCapture() { return callWithoutAnswer(QStringLiteral("cancelCapture")); }
QFuture<void> DesktopIntegration::focusMainWindow() { return callWithoutAnswer(QStringLiteral("focusMainWindow")); }
QFuture<bool> DesktopIntegration::copySelection() { return callForBool(QStringLiteral("injectCopySelection"), true); }
QFuture<bool> DesktopIntegration::pasteIntoCapturedTarget() { return callForBool(QStringLiteral("finishReplace"), true); }
QFuture<bool> DesktopIntegration::requestAccessibility() {
  return callForBool(QStringLiteral("requestAccessibility"), false);
}

void DesktopIntegration::ensureNativeDispatchHandler() {
  if (dispatchInstalled_) return;
  dispatchInstalled_ = true;
  QPointer<DesktopIntegration> self(this);
  channel_.setMethodCallHandler([self](const MethodCall& call, MethodReply reply) {
    if (call.method != u"onHotkeyPressed") {
      return reply.error(QStringLiteral("missing_plugin"), QStringLiteral("desktop_integration: unknown ") + call.method);
    }
    if (self) self->dispatchPress();
    reply.success();
  });
}

void DesktopIntegration::dispatchPress() {
  const auto copy = listeners_;
  for (const auto& listener : copy) (*listener)();
}

QFuture<void> DesktopIntegration::showInstantWindow(const QString& payloadJson) {
  SecondaryWindowService* windows = PlatformServices::instance().secondaryWindows();
  const auto unavailable = [this](const QString& error) {
    qCWarning(lcDesktop).noquote() << "Instant popup unavailable: " + error;
    return focusMainWindow();
  };
  if (windows == nullptr) return unavailable(QStringLiteral("no secondary windows"));
  if (popupWindowId_ == 0) {
    const int id = windows->createWindow(payloadJson, /*hidden=*/true);
    if (id <= 0) return unavailable(QStringLiteral("window creation failed"));
    popupWindowId_ = id;
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  }
  nlohmann::ordered_json args;
  args["payload"] = payloadJson.toStdString();
  const int id = popupWindowId_;
  return WindowMessageHub::instance()
      .invokeWindow(id, MethodCall{QStringLiteral("updatePayload"), QString::fromStdString(args.dump())})
      .then(this, [this, id, unavailable](const MethodResult&) {
        // Whatever the page answered, the window comes back.
        if (SecondaryWindowService* w = PlatformServices::instance().secondaryWindows(); w == nullptr || !w->showWindow(id)) {
          (void)unavailable(QStringLiteral("window %1 could not be shown").arg(id));
        }
      });
}

}  // namespace pellorin
