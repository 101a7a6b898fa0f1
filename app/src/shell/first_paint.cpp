/*
 * Watches a widget and its current children for a paint event, then queues the callback once.
 */
#include "shell/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pellorin {
namespace {

class FirstPaint final : public QObject {
 public:
  FirstPaint(QWidget* widget, std::function<void()> then) : QObject(widget), then_(std::move(then)) {
    widget->installEventFilter(this);
    // Children added after this call are never watched, so their paints cannot trigger the
    // callback.
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_) {
      auto then = std::move(then_);
      // A moved-from std::function need not be empty, so it is cleared explicitly; later paints
      // then schedule nothing.
      then_ = nullptr;
      // After this paint has been drawn.
      QTimer::singleShot(0, this, [then = std::move(then)] { then(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void onFirstPaint(QWidget* widget, std::function<void()> then) { new FirstPaint(widget, std::move(then)); }

}  // namespace pellorin
