// The small platform services over Qt: version information, screen
// information, window management and QSettings preferences.
#pragma once

#include <QHash>
#include <QSettings>

#include <functional>
#include <memory>
#include <mutex>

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
//
// Reads come from memory; writes change memory at once and reach the file on
// one writer thread, in the order they were made: writing the file takes
// tens of milliseconds on a busy disk, which the window must not wait for.
// A new instance and a destroyed one wait for the writes made before, so the
// file holds every value set once it is read again; a process that ends
// without destroying its instance calls waitForWrites() first. Any thread.
class QSettingsPreferences final : public PreferencesService {
 public:
  QSettingsPreferences();  // the user's file
  explicit QSettingsPreferences(const QString& iniPath);
  ~QSettingsPreferences() override;
  QVariant value(const QString& key) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void remove(const QString& key) override;
  // Returns once every write made so far is in the file.
  void waitForWrites() const;

 private:
  using Opener = std::function<std::unique_ptr<QSettings>()>;
  explicit QSettingsPreferences(Opener open);
  void write(std::function<void(QSettings&)> change);

  Opener open_;
  mutable std::mutex mutex_;
  QHash<QString, QString> stored_;  // key -> stored form
};

}  // namespace pellorin::host
