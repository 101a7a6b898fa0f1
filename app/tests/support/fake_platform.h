// Fakes of the platform services for widget and service tests, and
// FakePlatform, which registers a full set for one test and removes them
// afterwards.
//
// Usage:
//   FakePlatform platform;                              // in the fixture
//   platform.dialogs->openAnswers.enqueue({"/tmp/a.pdf"});
//   platform.links->handlers.insert("claude");
#pragma once

#include <QHash>
#include <QList>
#include <QQueue>
#include <QSet>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "pellorin/app/platform_services.h"

namespace pellorin::testing {

class FakePreferences final : public PreferencesService {
 public:
  QVariant value(const QString& key) const override { return values.value(key); }
  void setValue(const QString& key, const QVariant& v) override { values.insert(key, v); }
  void remove(const QString& key) override { values.remove(key); }
  QHash<QString, QVariant> values;
};

class FakeFileDialogs final : public FileDialogService {
 public:
  QFuture<QStringList> openFiles(const OpenFileRequest& request) override;
  QFuture<QString> saveFile(const SaveFileRequest& request) override;
  QFuture<QString> chooseDirectory(const QString& title) override;

  // Answers in order; an empty queue answers "cancelled".
  QQueue<QStringList> openAnswers;
  QQueue<QString> saveAnswers;
  QQueue<QString> directoryAnswers;
  QList<OpenFileRequest> openRequests;
  QList<SaveFileRequest> saveRequests;
  int directoryRequests = 0;
  QStringList directoryTitles;  // the title of each folder dialog, in order
};

// Answers at once, as a desktop whose opener has already exited.
class FakeLinkLauncher final : public LinkLauncherService {
 public:
  QFuture<bool> hasHandler(const QString& scheme) override {
    return QtFuture::makeReadyFuture(handlers.contains(scheme));
  }
  QFuture<bool> openUrl(const QUrl& url) override {
    opened.append(url);
    return QtFuture::makeReadyFuture(!refused.contains(url.scheme()));
  }
  QSet<QString> handlers;  // schemes with an application
  QSet<QString> refused;   // schemes whose opening fails
  QList<QUrl> opened;
};

class FakeShare final : public ShareService {
 public:
  QFuture<ServiceResult<QString>> shareFiles(const QList<SharedFile>& files) override;
  bool answer = true;
  QString place = QStringLiteral("/cache/shared/1");  // where a successful share put the files
  QString error;                                      // why a failed one failed
  QList<QList<SharedFile>> shared;
};

class FakeClipboard final : public ClipboardAccessService {
 public:
  void setText(const QString& t) override { text = t; }
  void clear() override { text.reset(); }
  QFuture<std::optional<QString>> readText(int timeoutMs) override;
  std::optional<QString> text;
};

struct FakePlatform {
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
  std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
  std::shared_ptr<FakeLinkLauncher> links = std::make_shared<FakeLinkLauncher>();
  std::shared_ptr<FakeShare> share = std::make_shared<FakeShare>();
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
};

// Processes events until the future finishes or the time is up.
template <typename T>
bool waitFor(const QFuture<T>& future, int timeoutMs = 5000);
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Lets every queued continuation and posted event run.
void drainEvents();

}  // namespace pellorin::testing

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace pellorin::testing {
template <typename T>
bool waitFor(const QFuture<T>& future, int timeoutMs) {
  return waitUntil([&] { return future.isFinished(); }, timeoutMs);
}
}  // namespace pellorin::testing
