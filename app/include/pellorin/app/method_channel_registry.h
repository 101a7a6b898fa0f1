// MethodChannelRegistry: the method channels of one window. The host
// installs its handlers on the main window's registry (ocr_channel::kName,
// desktop_channel::kName); the application code of that window
// calls them through MethodChannel. A window whose registry has no handler
// for a channel answers every call on it with "not implemented", which is
// how the pop-up window's code finds out that it has no OCR.
//
// Usage (host):
//   registry.setMethodCallHandler(QLatin1StringView(ocr_channel::kName), ChannelSide::host,
//       [](const MethodCall& call, MethodReply reply) {
//         if (call.method != u"recognizeText") return reply.notImplemented();
//         startWork(call.arguments, reply);   // answer later, from any thread
//       });
//
// Each channel has two ends: the handler installed for ChannelSide::host
// answers the calls the application makes, the one for ChannelSide::app
// answers the calls the host makes (such as "onHotkeyPressed").
//
// Delivery: invoke() never calls the handler from inside itself; the call
// is queued to the registry's thread and the handler runs there. The answer
// always reaches the returned future on the registry's thread, however and
// wherever the handler answered, so `.then(context, ...)` continuations see
// a settled order. A handler that throws answers error("error", what()).
// A handler that drops every copy of its MethodReply without answering
// answers error("no_reply", ...). The future is cancelled only when the
// registry is destroyed before the answer could be delivered.
//
// Thread safety: invoke() and MethodReply may be used from any thread;
// setMethodCallHandler() and hasMethodCallHandler() only on the registry's
// thread. Handlers run on the registry's thread.
#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "pellorin/app/method_result.h"

namespace pellorin {

enum class ChannelSide { app, host };

namespace detail {
struct ChannelMailbox;
struct MethodReplyState;
}  // namespace detail

// The one answer to one call. Copies share the answer; the first answer
// sent wins and later ones are ignored (with a warning). Any thread.
class MethodReply {
 public:
  void success(QVariant value = {}) const { send(MethodResult::success(std::move(value))); }
  void error(QString code, QString message, QVariant details = {}) const {
    send(MethodResult::failure(std::move(code), std::move(message), std::move(details)));
  }
  void notImplemented() const { send(MethodResult::notImplemented()); }
  void send(MethodResult result) const;
  // Whether an answer has been sent through any copy.
  [[nodiscard]] bool answered() const;

 private:
  friend class MethodChannelRegistry;
  explicit MethodReply(std::shared_ptr<detail::MethodReplyState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::MethodReplyState> state_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodReply reply)>;

class MethodChannelRegistry : public QObject {
  Q_OBJECT
 public:
  explicit MethodChannelRegistry(QObject* parent = nullptr);
  ~MethodChannelRegistry() override;
  MethodChannelRegistry(const MethodChannelRegistry&) = delete;
  MethodChannelRegistry& operator=(const MethodChannelRegistry&) = delete;

  // Installs (or, with an empty handler, removes) the handler that answers
  // calls on `channel` addressed to `side`; replaces an earlier one.
  void setMethodCallHandler(const QString& channel, ChannelSide side, MethodCallHandler handler);
  [[nodiscard]] bool hasMethodCallHandler(const QString& channel, ChannelSide side) const;

  // Calls `call.method` on the handler of `channel` at `receiver`; see the
  // delivery rules above.
  QFuture<MethodResult> invoke(const QString& channel, ChannelSide receiver, MethodCall call);

 private:
  void dispatch(const QString& channel, ChannelSide receiver, const MethodCall& call, const MethodReply& reply);

  std::shared_ptr<detail::ChannelMailbox> mailbox_;
  QHash<QString, MethodCallHandler> appHandlers_;
  QHash<QString, MethodCallHandler> hostHandlers_;
};

}  // namespace pellorin
