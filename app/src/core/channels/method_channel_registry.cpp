#include "pellorin/app/method_channel_registry.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <exception>

#include "core/logging/app_log.h"
#include "pellorin/app/exception_message.h"

namespace pellorin {

namespace detail {

// Where answers go home. Replies can outlive their registry (a worker still
// recognising when the window closes), so they post through this shared
// box, which the registry empties before it dies: a post either reaches a
// live registry's event queue or is refused, never a dangling object.
struct ChannelMailbox {
  QMutex mutex;
  QObject* home = nullptr;

  template <typename F>
  bool post(F&& task) {
    QMutexLocker lock(&mutex);
    if (!home) return false;
    QMetaObject::invokeMethod(home, std::forward<F>(task), Qt::QueuedConnection);
    return true;
  }
};

struct MethodReplyState {
  MethodReplyState(std::shared_ptr<ChannelMailbox> box, QString what)
      : mailbox(std::move(box)), label(std::move(what)), promise(std::make_shared<QPromise<MethodResult>>()) {
    promise->start();
  }

  ~MethodReplyState() {
    // Every call gets an answer: a handler that lost its reply must not
    // leave its caller waiting for ever.
    if (!sent.exchange(true))
      deliver(MethodResult::failure(QStringLiteral("no_reply"), QStringLiteral("%1 was dropped without an answer").arg(label)));
  }

  void deliver(MethodResult result) {
    auto target = promise;
    auto finish = [target, result = std::move(result)] {
      target->addResult(result);
      target->finish();
    };
    // With the registry gone there is no thread to go home to; finishing
    // here is better than a caller that never hears back.
    if (!mailbox->post(finish)) finish();
  }

  std::atomic<bool> sent{false};
  std::shared_ptr<ChannelMailbox> mailbox;
  QString label;
  std::shared_ptr<QPromise<MethodResult>> promise;
};

}  // namespace detail

void MethodReply::send(MethodResult result) const {
  if (state_->sent.exchange(true)) {
    qCWarning(lcChannels) << "second answer to" << state_->label << "ignored:" << describe(result);
    return;
  }
  state_->deliver(std::move(result));
}

bool MethodReply::answered() const { return state_->sent.load(); }

MethodChannelRegistry::MethodChannelRegistry(QObject* parent)
    : QObject(parent), mailbox_(std::make_shared<detail::ChannelMailbox>()) {
  mailbox_->home = this;
}

MethodChannelRegistry::~MethodChannelRegistry() {
  QMutexLocker lock(&mailbox_->mutex);
  mailbox_->home = nullptr;
}

void MethodChannelRegistry::setMethodCallHandler(const QString& channel, ChannelSide side, MethodCallHandler handler) {
  Q_ASSERT_X(QThread::currentThread() == thread(), "MethodChannelRegistry", "handler set off the registry's thread");
  auto& handlers = side == ChannelSide::host ? hostHandlers_ : appHandlers_;
  if (handler)
    handlers.insert(channel, std::move(handler));
  else
    handlers.remove(channel);
}

bool MethodChannelRegistry::hasMethodCallHandler(const QString& channel, ChannelSide side) const {
  return (side == ChannelSide::host ? hostHandlers_ : appHandlers_).contains(channel);
}

QFuture<MethodResult> MethodChannelRegistry::invoke(const QString& channel, ChannelSide receiver, MethodCall call) {
  auto state = std::make_shared<detail::MethodReplyState>(mailbox_, QStringLiteral("%1 on %2").arg(call.method, channel));
  QFuture<MethodResult> future = state->promise->future();
  MethodReply reply(std::move(state));
  // Queued even on the registry's own thread: a caller never sees its
  // handler run (or its answer arrive) before invoke() has returned.
  mailbox_->post([this, channel, receiver, call = std::move(call), reply]() { dispatch(channel, receiver, call, reply); });
  return future;
}

void MethodChannelRegistry::dispatch(const QString& channel, ChannelSide receiver, const MethodCall& call,
                                     const MethodReply& reply) {
  const auto& handlers = receiver == ChannelSide::host ? hostHandlers_ : appHandlers_;
  // A copy: the handler may replace or remove itself.
  const MethodCallHandler handler = handlers.value(channel);
  if (!handler) {
    reply.notImplemented();
    return;
  }
  try {
    handler(call, reply);
  } catch (...) {
    if (!reply.answered()) reply.error(QStringLiteral("error"), currentExceptionMessage());
  }
}

}  // namespace pellorin
