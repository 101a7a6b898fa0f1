// SystemColorScheme: whether the desktop prefers dark or light, as the XDG
// desktop portal's "org.freedesktop.appearance" "color-scheme" setting says,
// followed while the application runs.
//
// Usage:
//   auto* scheme = new SystemColorScheme(window);
//   connect(scheme, &SystemColorScheme::changed, ...);  // scheme->brightness()
//
// Starts as light (the portal's "no preference") and asks the portal after
// the first frame, asynchronously, so start-up never waits on the session
// bus; without a bus or a portal it stays light. GUI thread only.
#pragma once

#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include "kit/theme/app_colors.h"

namespace pellorin {

class SystemColorScheme : public QObject {
  Q_OBJECT
 public:
  explicit SystemColorScheme(QObject* parent = nullptr);

  [[nodiscard]] Brightness brightness() const { return brightness_; }
  // The portal's value: 1 = prefer dark, 2 = prefer light, 0 = none.
  [[nodiscard]] static Brightness fromPortalValue(uint value);
  // Whether this session has a bus to ask (an address, or the usual socket).
  [[nodiscard]] static bool sessionBusConfigured();

 Q_SIGNALS:
  void changed();

 private Q_SLOTS:
  void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void connectToPortal();
  void set(Brightness b);
  Brightness brightness_ = Brightness::light;
};

}  // namespace pellorin
