#include "core/channels/window_message_hub.h"

#include <QPromise>

#include <memory>

namespace pellorin {

WindowMessageHub& WindowMessageHub::instance() {
  static WindowMessageHub hub;
  return hub;
}

QFuture<bool> WindowMessageHub::ready(bool answer) {
  QPromise<bool> promise;
  promise.start();
  promise.addResult(answer);
  promise.finish();
  return promise.future();
}

void WindowMessageHub::setActionHandler(QObject* context, PopupActionHandler handler) {
  if (handler) {
    action_ = ActionEnd{context, std::move(handler)};
  } else if (action_.context == context || !action_.context) {
    action_ = {};
  }
}

QFuture<bool> WindowMessageHub::sendAction(PopupAction action) {
  if (!action_.handler) return deliver(nullptr, {});
  return deliver(action_.context, [handler = action_.handler, action] { return handler(action); });
}

void WindowMessageHub::setWindowHandler(int windowId, QObject* context, PopupWindowHandler handler) {
  if (handler) {
    windows_.insert(windowId, WindowEnd{context, std::move(handler)});
  } else {
    windows_.remove(windowId);
  }
}

QFuture<bool> WindowMessageHub::sendToWindow(int windowId, PopupWindowMessage message) {
  const auto it = windows_.constFind(windowId);
  if (it == windows_.constEnd()) return deliver(nullptr, {});
  return deliver(it->context, [handler = it->handler, message = std::move(message)] {
    handler(message);
    return ready(true);
  });
}

QFuture<bool> WindowMessageHub::deliver(QPointer<QObject> context, std::function<QFuture<bool>()> answer) {
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> future = promise->future();
  const auto finish = [promise](bool value) {
    promise->addResult(value);
    promise->finish();
  };
  // Queued on the hub, not on the context: a context that goes before
  // the delivery would take the call, and with it the answer, along. A
  // dropped message still answers after the current event, so a sender
  // sees the same order whether or not anyone listens.
  QMetaObject::invokeMethod(
      this,
      [this, context, answer = std::move(answer), finish] {
        if (!context || !answer) return finish(false);
        QFuture<bool> result;
        try {
          result = answer();
        } catch (...) {
          return finish(false);
        }
        // Continued on the hub, which outlives every window: an answer
        // whose context goes meanwhile still finishes, as false.
        result.then(this, [finish](bool value) { finish(value); })
            .onFailed(this, [finish] { finish(false); })
            .onCanceled(this, [finish] { finish(false); });
      },
      Qt::QueuedConnection);
  return future;
}

}  // namespace pellorin
