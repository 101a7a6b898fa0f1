// The platform services the host program registers for the application
// code: small interfaces over what the desktop offers, so the application
// libraries never talk to the desktop directly and tests can register
// fakes.
//
// Usage (host, once, before the first window runs the application):
//   auto& services = pellorin::PlatformServices::instance();
//   services.registerFileDrop(std::make_shared<QtFileDrop>());
//   ...                                      // in the order of the fields
//
// Usage (application code):
//   PlatformServices::instance().fileDialogs()->openFiles(request).then(...);
//
// Every window uses the same services; calls that act on one window take
// that window. A service that was never registered is null: callers treat
// that as "not available" (the call fails as the platform's refusal
// would), never as a crash.
//
// Thread safety: register on the GUI thread before windows run; services
// are then read from the GUI thread only unless a method says otherwise.
// Asynchronous answers (QFuture) finish on the GUI thread.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

#include "pellorin/app/service_result.h"

class QMimeData;
class QWindow;

namespace pellorin {

// 1. Files dragged onto a window.
class FileDropService {
 public:
  virtual ~FileDropService() = default;
  // The local paths carried by a drop (text/uri-list), in order; non-file
  // URLs are left out. Empty when the drop carries no files.
  [[nodiscard]] virtual QStringList localPaths(const QMimeData& data) const = 0;
};

// 2. Further windows with application engines of their own.
class SecondaryWindowService {
 public:
  virtual ~SecondaryWindowService() = default;
  // Starts a window whose engine runs with the arguments
  // {"multi_window", argument}; answers its id (> 0), or 0 on failure.
  virtual int createWindow(const QString& argument, bool hidden) = 0;
  // Shows a window made by createWindow; false for an unknown id.
  virtual bool showWindow(int id) = 0;
};

// 3. The desktop's file dialogs, always non-blocking.
struct OpenFileRequest {
  QString title;
  QStringList extensions;  // without dots, matched case-insensitively; empty = all files
  bool multiple = false;
};
struct SaveFileRequest {
  QString title;
  QString defaultName;
  QStringList extensions;  // without dots
  // Whether the dialog itself asks before an existing file is chosen;
  // false for callers that ask afterwards, so the user is asked once.
  bool confirmOverwrite = true;
};
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen files in the dialog's order; empty when cancelled.
  [[nodiscard]] virtual QFuture<QStringList> openFiles(const OpenFileRequest& request) = 0;
  // The chosen path; empty when cancelled.
  [[nodiscard]] virtual QFuture<QString> saveFile(const SaveFileRequest& request) = 0;
  // The chosen folder; empty when cancelled.
  [[nodiscard]] virtual QFuture<QString> chooseDirectory(const QString& title) = 0;
};

// 4. Application version information.
class VersionInfoService {
 public:
  virtual ~VersionInfoService() = default;
  [[nodiscard]] virtual QString version() const = 0;  // "0.1.0"
};

// 5. Screen information.
class ScreenService {
 public:
  virtual ~ScreenService() = default;
  // The usable area of the screen that shows the window (the primary screen
  // when the window is null or not shown).
  [[nodiscard]] virtual QRect availableGeometry(const QWindow* window) const = 0;
};

// 6. Handing files to other applications. Linux has no share sheet: the
// host writes the files into a private folder and opens it in the file
// manager.
struct SharedFile {
  QString name;  // a base name; anything that is not is reduced to one
  QByteArray bytes;
  QString mimeType;
};
class ShareService {
 public:
  virtual ~ShareService() = default;
  // Done when the files were handed over, with where the user finds them
  // (the folder that was opened; empty when there is no such place).
  // Failed for an empty list or any failure, saying why when the platform
  // told.
  [[nodiscard]] virtual QFuture<ServiceResult<QString>> shareFiles(const QList<SharedFile>& files) = 0;
};

// 7. Persistent key-value preferences. Values read back with the type they
// were written with (bool, double, QString, QStringList).
class PreferencesService {
 public:
  virtual ~PreferencesService() = default;
  [[nodiscard]] virtual QVariant value(const QString& key) const = 0;  // invalid when absent
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  virtual void remove(const QString& key) = 0;
};

// 8. Opening links in other applications. Both calls return at once and
// never wait on the GUI thread: the desktop's tools can take seconds.
class LinkLauncherService {
 public:
  virtual ~LinkLauncherService() = default;
  // Whether the desktop names an application for the URL scheme
  // ("claude"); an answer of true does not prove the application works.
  [[nodiscard]] virtual QFuture<bool> hasHandler(const QString& scheme) = 0;
  // True only when an application took the URL: the desktop's opener
  // reported success (or is still busy with the program it started). A
  // URL nothing handles answers false, though the opener did start.
  [[nodiscard]] virtual QFuture<bool> openUrl(const QUrl& url) = 0;
};

// 9. Native window management, for the window that asks.
class WindowManagerService {
 public:
  virtual ~WindowManagerService() = default;
  virtual void setSize(QWindow* window, QSize size) = 0;
  virtual void center(QWindow* window) = 0;
  virtual void setAlwaysOnTop(QWindow* window, bool onTop) = 0;
  virtual void show(QWindow* window) = 0;  // shows, raises and focuses
  virtual void hide(QWindow* window) = 0;
};

// The text clipboard. Reads are bounded: an X selection owner that never
// answers must not freeze the application.
class ClipboardAccessService {
 public:
  virtual ~ClipboardAccessService() = default;
  virtual void setText(const QString& text) = 0;
  // The same for a text already held as valid UTF-8: a clipboard that
  // serves UTF-8 can hand the bytes on without a UTF-16 copy of them.
  virtual void setUtf8Text(const QByteArray& utf8) { setText(QString::fromUtf8(utf8)); }
  // Leaves the clipboard holding nothing (for one that held nothing before
  // the application put something there).
  virtual void clear() = 0;
  // The clipboard's plain text, none when it holds none or the owner did not
  // answer within the timeout.
  [[nodiscard]] virtual QFuture<std::optional<QString>> readText(int timeoutMs) = 0;
};

class PlatformServices {
 public:
  [[nodiscard]] static PlatformServices& instance();

  void registerFileDrop(std::shared_ptr<FileDropService> s) { fileDrop_ = std::move(s); }
  void registerSecondaryWindows(std::shared_ptr<SecondaryWindowService> s) { secondaryWindows_ = std::move(s); }
  void registerFileDialogs(std::shared_ptr<FileDialogService> s) { fileDialogs_ = std::move(s); }
  void registerVersionInfo(std::shared_ptr<VersionInfoService> s) { versionInfo_ = std::move(s); }
  void registerScreen(std::shared_ptr<ScreenService> s) { screen_ = std::move(s); }
  void registerShare(std::shared_ptr<ShareService> s) { share_ = std::move(s); }
  void registerPreferences(std::shared_ptr<PreferencesService> s) { preferences_ = std::move(s); }
  void registerLinkLauncher(std::shared_ptr<LinkLauncherService> s) { linkLauncher_ = std::move(s); }
  void registerWindowManager(std::shared_ptr<WindowManagerService> s) { windowManager_ = std::move(s); }
  void registerClipboard(std::shared_ptr<ClipboardAccessService> s) { clipboard_ = std::move(s); }
  // Drops every registration: tests, and the host before its application
  // object ends (the services own windows and Qt objects, which must not
  // wait for static destruction).
  void reset() { *this = PlatformServices(); }

  [[nodiscard]] FileDropService* fileDrop() const { return fileDrop_.get(); }
  [[nodiscard]] SecondaryWindowService* secondaryWindows() const { return secondaryWindows_.get(); }
  [[nodiscard]] FileDialogService* fileDialogs() const { return fileDialogs_.get(); }
  [[nodiscard]] VersionInfoService* versionInfo() const { return versionInfo_.get(); }
  [[nodiscard]] ScreenService* screen() const { return screen_.get(); }
  [[nodiscard]] ShareService* share() const { return share_.get(); }
  [[nodiscard]] PreferencesService* preferences() const { return preferences_.get(); }
  [[nodiscard]] LinkLauncherService* linkLauncher() const { return linkLauncher_.get(); }
  [[nodiscard]] WindowManagerService* windowManager() const { return windowManager_.get(); }
  [[nodiscard]] ClipboardAccessService* clipboard() const { return clipboard_.get(); }

 private:
  std::shared_ptr<FileDropService> fileDrop_;
  std::shared_ptr<SecondaryWindowService> secondaryWindows_;
  std::shared_ptr<FileDialogService> fileDialogs_;
  std::shared_ptr<VersionInfoService> versionInfo_;
  std::shared_ptr<ScreenService> screen_;
  std::shared_ptr<ShareService> share_;
  std::shared_ptr<PreferencesService> preferences_;
  std::shared_ptr<LinkLauncherService> linkLauncher_;
  std::shared_ptr<WindowManagerService> windowManager_;
  std::shared_ptr<ClipboardAccessService> clipboard_;
};

}  // namespace pellorin
