#include "core/channels/window_message_hub.h"
#include "pellorin/app/exception_message.h"

#include <QPromise>

#include <exception>
#include <memory>

namespace pellorin {

WindowMessageHub& WindowMessageHub::instance() {
  static WindowMessageHub hub;
  return hub;
}

QFuture<MethodResult> WindowMessageHub::ready(MethodResult result) {
  QPromise<MethodResult> promise;
  promise.start();
  promise.addResult(std::move(result));
  promise.finish();
  return promise.future();
}

void WindowMessageHub::setNamedHandler(const QString& name, const void* owner, QObject* context,
                                       WindowMessageHandler handler) {
  auto& ends = named_[name];
  ends.removeIf([&](const End& e) { return e.owner == owner || !e.context; });
  if (handler) ends.append(End{owner, context, std::move(handler)});
}

QFuture<MethodResult> WindowMessageHub::invokeNamed(const QString& name, const void* caller, MethodCall call) {
  const End* target = nullptr;
  const auto ends = named_.constFind(name);
  if (ends == named_.constEnd()) return deliver(nullptr, std::move(call));
  for (const End& e : *ends) {
    if (e.owner != caller && e.context) {
      target = &e;
      break;
    }
  }
  return deliver(target, std::move(call));
}

void WindowMessageHub::setWindowHandler(int windowId, QObject* context, WindowMessageHandler handler) {
  if (handler) {
    windows_.insert(windowId, End{nullptr, context, std::move(handler)});
  } else {
    windows_.remove(windowId);
  }
}

QFuture<MethodResult> WindowMessageHub::invokeWindow(int windowId, MethodCall call) {
  const auto it = windows_.constFind(windowId);
  return deliver(it == windows_.constEnd() ? nullptr : &*it, std::move(call));
}

QFuture<MethodResult> WindowMessageHub::deliver(const End* end, MethodCall call) {
  auto promise = std::make_shared<QPromise<MethodResult>>();
  promise->start();
  QFuture<MethodResult> future = promise->future();
  const auto finish = [promise](MethodResult r) {
    promise->addResult(std::move(r));
    promise->finish();
  };
  if (end == nullptr || !end->context) {
    QMetaObject::invokeMethod(this, [finish] { finish(MethodResult::notImplemented()); }, Qt::QueuedConnection);
    return future;
  }
  QPointer<QObject> context = end->context;
  WindowMessageHandler handler = end->handler;
  QMetaObject::invokeMethod(
      context.data(),
      [context, handler, call = std::move(call), finish] {
        QFuture<MethodResult> answer;
        try {
          answer = handler(call);
        } catch (...) {
          return finish(MethodResult::failure(QStringLiteral("error"), currentExceptionMessage()));
        }
        answer.then(context.data(), [finish](const MethodResult& r) { finish(r); })
            .onFailed(context.data(), [finish] {
              finish(MethodResult::failure(QStringLiteral("error"), QStringLiteral("handler failed")));
            })
            .onCanceled(context.data(), [finish] { finish(MethodResult::notImplemented()); });
      },
      Qt::QueuedConnection);
  return future;
}

}  // namespace pellorin
