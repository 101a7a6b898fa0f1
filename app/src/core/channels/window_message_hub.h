// WindowMessageHub: the channels between the application engines of this
// process's windows (the main window and the instant-sanitize pop-up).
// Both engines run on the GUI thread of one process, so the messages are
// typed values (instant_popup_messages.h) handed over as they are.
//
// Two channels:
//   - the main window's action channel: the main engine registers the
//     handler, the pop-up reports what the user did;
//       hub.setActionHandler(this, [](PopupAction a) -> QFuture<bool> { ... });
//       hub.sendAction(PopupAction::replace).then(...);  // true: the action took effect
//   - a window's own channel, addressed by the window id the secondary-
//     window service gave it (towards that window only):
//       hub.setWindowHandler(id, this, [](const PopupWindowMessage& m) { ... });
//       hub.sendToWindow(id, ShowPayload{payload});      // true: the window took it
//
// Delivery: always queued: the handler runs after the caller's current
// event, never inside the send. A message without a
// handler, or whose handler's context is gone (a window closed meanwhile),
// is dropped and answers false; so does a handler that throws or whose
// answer fails. The returned future finishes on the GUI thread.
//
// Thread safety: GUI thread only (both engines run there).
#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

#include "core/channels/instant_popup_messages.h"

namespace pellorin {

using PopupActionHandler = std::function<QFuture<bool>(PopupAction action)>;
using PopupWindowHandler = std::function<void(const PopupWindowMessage& message)>;

class WindowMessageHub : public QObject {
  Q_OBJECT
 public:
  [[nodiscard]] static WindowMessageHub& instance();

  // One main end at a time: the latest registration wins. An empty handler
  // removes the end only when it is this context's.
  void setActionHandler(QObject* context, PopupActionHandler handler);
  QFuture<bool> sendAction(PopupAction action);

  // An empty handler removes the window's end.
  void setWindowHandler(int windowId, QObject* context, PopupWindowHandler handler);
  QFuture<bool> sendToWindow(int windowId, PopupWindowMessage message);

  // Answers for handlers that have theirs at once.
  [[nodiscard]] static QFuture<bool> ready(bool answer);

 private:
  struct ActionEnd {
    QPointer<QObject> context;
    PopupActionHandler handler;
  };
  struct WindowEnd {
    QPointer<QObject> context;
    PopupWindowHandler handler;
  };
  // Runs `answer` after the current event; false when the context is gone
  // by then or `answer` fails.
  QFuture<bool> deliver(QPointer<QObject> context, std::function<QFuture<bool>()> answer);

  ActionEnd action_;
  QHash<int, WindowEnd> windows_;
};

}  // namespace pellorin
