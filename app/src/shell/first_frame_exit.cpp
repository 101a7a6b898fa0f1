#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include "pellorin/app/screenshot.h"

namespace pellorin {
namespace {

// Quits once the window has handled its first paint: the queued call runs
// after the backing store has been flushed to the screen.
class FirstFrameWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

bool quitAfterFirstFrameFromEnvironment(QMainWindow& window) {
  if (qEnvironmentVariableIsEmpty("PELLORIN_QUIT_AFTER_FIRST_FRAME")) return false;
  window.installEventFilter(new FirstFrameWatcher(&window));
  return true;
}

}  // namespace pellorin
