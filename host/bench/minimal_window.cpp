// The peer of the start-up benchmark: the smallest Qt Widgets program with
// a main window, timed to its first painted frame the same way as pellorin
// (it exits right after its first paint) but loading nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>

namespace {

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

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
  window.resize(1280, 840);
  window.installEventFilter(new FirstFrameWatcher(&window));
  window.show();
  return QApplication::exec();
}
