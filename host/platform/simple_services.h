// The small platform services over Qt: version information, screen
// information, window management and QSettings preferences.
#pragma once

#include <QSettings>

#include <memory>

#include "pellorin/app/platform_services.h"

namespace pellorin::host {

class QtVersionInfo final : public VersionInfoService {
 public:
  QString version() const override;
};

class QtScreen final : public ScreenService {
 public:
  QRect availableGeometry(const QWindow* window) const override;
};

class QtWindowManager final : public WindowManagerService {
 public:
  void setSize(QWindow* window, QSize size) override;
  void center(QWindow* window) override;
  void setAlwaysOnTop(QWindow* window, bool onTop) override;
  void show(QWindow* window) override;
  void hide(QWindow* window) override;
};

// INI file under the user's config folder ("~/.config/pellorin/pellorin.conf").
// Values keep their types: QSettings' INI format writes bools, doubles and
// string lists in a form it reads back as text, so the type is restored
// from a marker the value is stored with.
class QSettingsPreferences final : public PreferencesService {
 public:
  QSettingsPreferences();  // the user's file
  explicit QSettingsPreferences(const QString& iniPath);
  QVariant value(const QString& key) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void remove(const QString& key) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace pellorin::host
