/*
 * Follows the desktop's dark-or-light preference through the XDG desktop portal on the session
 * bus. The constructor defers connectToPortal to the event loop. That step subscribes to
 * SettingChanged and starts an asynchronous Read. Both the reply and later signals reach set
 * through unwrap and fromPortalValue, and set emits changed only when the brightness differs.
 */
#include "kit/theme/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QTimer>

namespace pellorin {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read() answers a variant holding a variant; SettingChanged a single one.
uint unwrap(QVariant v) {
  // The loop strips nested QDBusVariant layers, so one helper serves Read's doubly wrapped answer
  // and the signal's single one. A value that does not convert gives 0, which counts as light.
  while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) {
    v = v.value<QDBusVariant>().variant();
  }
  return v.toUInt();
}

}  // namespace

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
  // Connecting to the session bus is synchronous and, without an address,
  // may even try to launch a bus: do it after the first frame.
  QTimer::singleShot(0, this, &SystemColorScheme::connectToPortal);
}

bool SystemColorScheme::sessionBusConfigured() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

void SystemColorScheme::connectToPortal() {
  if (!sessionBusConfigured()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(onSettingChanged(QString, QString, QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  read << kGroup << kKey;
  // The call has a two-second timeout; the watcher is parented to this object and deleted after
  // its reply.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusMessage reply = w->reply();
    // An error, a timeout or an empty reply leaves the brightness as it was.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    set(fromPortalValue(unwrap(reply.arguments().first())));
  });
}

Brightness SystemColorScheme::fromPortalValue(uint value) {
  // Only 1 means dark; 0, 2 and any unknown value give light.
  return value == 1 ? Brightness::dark : Brightness::light;
}

void SystemColorScheme::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The signal carries every portal setting, so other groups and keys are ignored.
  if (group != kGroup || key != kKey) return;
  set(fromPortalValue(unwrap(value.variant())));
}

void SystemColorScheme::set(Brightness b) {
  if (b == brightness_) return;
  brightness_ = b;
  Q_EMIT changed();
}

}  // namespace pellorin
