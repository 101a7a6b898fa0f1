// DesktopIntegration: the main window's client of the host channel
// desktop_channel::kName (global hot key, capture of the
// frontmost application, typed copy and paste) and the main side of the
// instant-sanitize pop-up window.
//
// Usage:
//   DesktopIntegration& desktop = scope.read(desktopIntegrationProvider);
//   desktop.ensureNativeDispatchHandler();
//   desktop.registerGlobalHotkey([] { ... }).then(...);
//
// Expected failures are values: a missing host handler or a host error
// makes caps() all false, the boolean calls false and the other calls log
// "desktop_integration.<method> failed: <message>" and finish normally.
// Futures finish on the GUI thread.
//
// One instance per provider scope; only the main window's engine has the
// host channel, so the pop-up never makes one. GUI thread only.
#pragma once

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

#include "core/channels/method_channel.h"
#include "core/providers/provider_scope.h"
#include "core/services/desktop_integration_caps.h"
#include "shared/models/instant_sanitize_payload.h"

namespace pellorin {

class DesktopIntegration : public QObject {
  Q_OBJECT
 public:
  explicit DesktopIntegration(MethodChannelRegistry* registry, QObject* parent = nullptr);

  QFuture<DesktopIntegrationCaps> caps();
  // Adds the callback to the press listeners (it stays whatever the host
  // answers), then asks for Ctrl+Shift+S.
  QFuture<bool> registerGlobalHotkey(std::function<void()> onPress);
  // Drops every press listener, then tells the host.
  QFuture<void> unregisterGlobalHotkey();
  QFuture<void> beginCapture();
  QFuture<void> cancelCapture();
  QFuture<bool> copySelection();            // "injectCopySelection"
  QFuture<bool> pasteIntoCapturedTarget();  // "finishReplace"
  QFuture<bool> requestAccessibility();
  QFuture<void> focusMainWindow();

  // Installs the handler for the host's calls, once.
  void ensureNativeDispatchHandler();
  [[nodiscard]] int pressListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Shows the pop-up with the payload: on the first call creates its window
  // (hidden, with the pop-up's launch argument; it shows itself when ready)
  // and sends it the payload; afterwards sends the payload to it and shows
  // it again. A failure logs "Instant popup unavailable: <error>" and
  // brings the main window to the front instead.
  QFuture<void> showInstantWindow(const InstantSanitizePayload& payload);
  // The pop-up's window id; 0 until the first result was shown.
  [[nodiscard]] int popupWindowId() const { return popupWindowId_; }

 private:
  QFuture<void> callWithoutAnswer(const QString& method);
  QFuture<bool> callForBool(const QString& method, bool logFailure);
  void dispatchPress();

  MethodChannel channel_;
  bool dispatchInstalled_ = false;
  // Insertion-ordered; a press calls a copy, so a listener may change the set.
  QList<std::shared_ptr<std::function<void()>>> listeners_;
  int popupWindowId_ = 0;
};

extern const Provider<DesktopIntegration> desktopIntegrationProvider;

}  // namespace pellorin
