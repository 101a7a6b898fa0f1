/*
 * A channel call goes to the opposite side of the same channel name through the registry. Once the
 * registry is gone, the call is answered at once with "not implemented".
 */
#include "core/channels/method_channel.h"

#include <QPromise>

namespace pellorin {

QFuture<MethodResult> MethodChannel::invokeMethod(const QString& method, const QVariant& arguments) const {
  // An app-side channel reaches the host's handler, and a host-side channel reaches the app's
  // handler.
  const ChannelSide receiver = side_ == ChannelSide::app ? ChannelSide::host : ChannelSide::app;
  if (registry_) return registry_->invoke(name_, receiver, MethodCall{method, arguments});
  // The future is already finished, so the caller's continuations still run.
  QPromise<MethodResult> gone;
  gone.start();
  gone.addResult(MethodResult::notImplemented());
  gone.finish();
  return gone.future();
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
  // Without a live registry, the handler is simply discarded.
  if (registry_) registry_->setMethodCallHandler(name_, side_, std::move(handler));
}

}  // namespace pellorin
