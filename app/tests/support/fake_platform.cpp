#include "support/fake_platform.h"

#include <QPromise>

namespace pellorin::testing {
namespace {

template <typename T>
QFuture<T> ready(T value) {
  QPromise<T> p;
  p.start();
  p.addResult(std::move(value));
  p.finish();
  return p.future();
}

}  // namespace

QFuture<QStringList> FakeFileDialogs::openFiles(const OpenFileRequest& request) {
  openRequests.append(request);
  return ready(openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue());
}

QFuture<QString> FakeFileDialogs::saveFile(const SaveFileRequest& request) {
  saveRequests.append(request);
  return ready(saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue());
}

QFuture<QString> FakeFileDialogs::chooseDirectory(const QString&) {
  ++directoryRequests;
  return ready(directoryAnswers.isEmpty() ? QString() : directoryAnswers.dequeue());
}

QFuture<bool> FakeShare::shareFiles(const QList<SharedFile>& files) {
  shared.append(files);
  return ready(answer && !files.isEmpty());
}

QFuture<std::optional<QString>> FakeClipboard::readText(int) { return ready(text); }

FakePlatform::FakePlatform() {
  auto& s = PlatformServices::instance();
  s.reset();
  s.registerFileDialogs(dialogs);
  s.registerShare(share);
  s.registerPreferences(preferences);
  s.registerLinkLauncher(links);
  s.registerClipboard(clipboard);
}

FakePlatform::~FakePlatform() { PlatformServices::instance().reset(); }

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace pellorin::testing
