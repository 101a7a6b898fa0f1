/*
 * Fakes of the platform services answer with futures that are already finished and record every
 * request for the tests to inspect. FakePlatform resets the PlatformServices registry, registers
 * its own fakes, and resets the registry again when destroyed. Two helpers pump the event loop so
 * queued work can run.
 */
#include "support/fake_platform.h"

#include <QPromise>

namespace pellorin::testing {
namespace {

}  // namespace

// An empty answer queue yields an empty list, which stands for a cancelled dialog.
QFuture<QStringList> FakeFileDialogs::openFiles(const OpenFileRequest& request) {
  openRequests.append(request);
  return QtFuture::makeReadyFuture(openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue());
}

QFuture<QString> FakeFileDialogs::saveFile(const SaveFileRequest& request) {
  saveRequests.append(request);
  return QtFuture::makeReadyFuture(saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue());
}

QFuture<QString> FakeFileDialogs::chooseDirectory(const QString& title) {
  ++directoryRequests;
  directoryTitles.append(title);
  return QtFuture::makeReadyFuture(directoryAnswers.isEmpty() ? QString() : directoryAnswers.dequeue());
}

QFuture<ServiceResult<QString>> FakeShare::shareFiles(const QList<SharedFile>& files) {
  shared.append(files);
  // The files are recorded first. Then the call fails with the stored error when the answer is off
  // or no files were given, and otherwise succeeds with the stored place.
  if (!answer || files.isEmpty()) return QtFuture::makeReadyFuture(ServiceResult<QString>::failed(error));
  return QtFuture::makeReadyFuture(ServiceResult<QString>::done(place));
}

// The timeout is ignored, and the current text, or nullopt after clear(), is returned at once.
QFuture<std::optional<QString>> FakeClipboard::readText(int) { return QtFuture::makeReadyFuture(text); }

FakePlatform::FakePlatform() {
  auto& s = PlatformServices::instance();
  // The registry is reset before registering, so services left by earlier tests are gone. No
  // screen service is registered here.
  s.reset();
  s.registerFileDialogs(dialogs);
  s.registerShare(share);
  s.registerPreferences(preferences);
  s.registerLinkLauncher(links);
  s.registerClipboard(clipboard);
}

// Reset on destruction also drops anything a test registered after construction, such as a screen.
FakePlatform::~FakePlatform() { PlatformServices::instance().reset(); }

void drainEvents() {
  // Five passes of at most 5 ms each let work posted by an earlier pass still run.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// done is checked before every pass, so a condition already true returns at once. The timeout is
// only checked after a false result.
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
