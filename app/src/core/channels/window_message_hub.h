// WindowMessageHub: the channels between the application engines of this
// process's windows (the main window and the instant-sanitize pop-up).
// Every message carries JSON texts: the call's arguments and the answer's
// value are QStrings holding one JSON value each, written with their
// members in order (nlohmann::ordered_json), so both engines read exactly
// what the other wrote and share no objects.
//
// Two kinds of channel:
//   - named, bidirectional: each engine registers its end under the name
//     (an owner tag, its scope); a call reaches the end of the other owner.
//       hub.setNamedHandler(u"pellorin/instant_sanitize/main"_s, &scope, this, handler);
//       hub.invokeNamed(u"pellorin/instant_sanitize/main"_s, &popupScope, {u"action"_s, argsJson});
//   - a window's own channel, addressed by the window id the secondary-
//     window service gave it (towards that window only):
//       hub.setWindowHandler(id, this, handler);
//       hub.invokeWindow(id, {u"updatePayload"_s, argsJson});
//
// Delivery: always queued: the handler runs on its context's thread after
// the caller's current event, never inside invoke. A missing handler, or
// one whose context is gone, answers "not implemented"; a throwing handler
// answers error("error", what()). The returned future finishes on the
// handler's thread.
//
// Thread safety: GUI thread only (both engines run there).
#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

#include "pellorin/app/method_result.h"

namespace pellorin {

using WindowMessageHandler = std::function<QFuture<MethodResult>(const MethodCall& call)>;

class WindowMessageHub : public QObject {
  Q_OBJECT
 public:
  [[nodiscard]] static WindowMessageHub& instance();

  // An empty handler removes the owner's end.
  void setNamedHandler(const QString& name, const void* owner, QObject* context, WindowMessageHandler handler);
  QFuture<MethodResult> invokeNamed(const QString& name, const void* caller, MethodCall call);

  void setWindowHandler(int windowId, QObject* context, WindowMessageHandler handler);
  QFuture<MethodResult> invokeWindow(int windowId, MethodCall call);

  // Answers for handlers that have theirs at once.
  [[nodiscard]] static QFuture<MethodResult> ready(MethodResult result);

 private:
  struct End {
    const void* owner = nullptr;
    QPointer<QObject> context;
    WindowMessageHandler handler;
  };
  QFuture<MethodResult> deliver(const End* end, MethodCall call);

  QHash<QString, QList<End>> named_;
  QHash<int, End> windows_;
};

}  // namespace pellorin
