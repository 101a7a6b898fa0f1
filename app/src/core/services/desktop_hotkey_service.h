// DesktopHotkeyService: arms the global hot key (Ctrl+Shift+S) and runs one
// instant-sanitize flow per press: the host remembers the active window and
// types the copy chord into it, the copied text is taken from the
// clipboard, sanitized with the user's configuration on a worker and handed
// to the pop-up, whose actions come back through bindPopupActions().
//
// Usage (the main window's home gate, after its first frame):
//   auto& desktop = scope.read(desktopIntegrationProvider);
//   desktop.ensureNativeDispatchHandler();
//   scope.read(desktopHotkeyProvider).start();
//
// Preference "desktop_instant_sanitize_enabled" (bool, absent = true):
// written only by setEnabled().
//
// Flow outcomes are values. A failed capture or sanitize puts the clipboard
// back as it was before the press (its text, or nothing when it held no
// text) and shows a notice in the pop-up instead of a result. On success
// the copied selection stays on the clipboard until the pop-up reports its
// PopupAction: closed puts the earlier clipboard back, copied leaves the
// sanitized text, replace puts the sanitized text there before the paste,
// so the copied original is never pasted. A press while a flow runs is dropped,
// not queued.
//
// One per provider scope (main window only). GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

#include "core/channels/instant_popup_messages.h"
#include "core/providers/provider_scope.h"
#include "core/services/desktop_integration.h"
#include "shared/models/instant_sanitize_payload.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

enum class InstantSanitizeOutcome { captureFailed, sanitizeFailed, delivered };

// Milliseconds since the press at the end of each step of the last flow,
// for the benchmark.
struct InstantSanitizeTimings {
  qint64 captured = 0;   // beginCapture answered
  qint64 copied = 0;     // the copy chord was typed
  qint64 polled = 0;     // the copied text was read from the clipboard
  qint64 sanitized = 0;  // the worker's result arrived
  qint64 presented = 0;  // the presenter finished
};

class DesktopHotkeyService : public QObject {
  Q_OBJECT
 public:
  static constexpr char kEnabledPreference[] = "desktop_instant_sanitize_enabled";
  static constexpr int kPollRounds = 12;
  static constexpr int kPollIntervalMs = 35;
  // A clipboard owner that never answers costs one round, not the flow.
  static constexpr int kClipboardReadTimeoutMs = 200;

  using Sanitizer = std::function<QFuture<SanitizeResult>(QString text, SanitizeConfig config)>;
  using Presenter = std::function<QFuture<void>(const InstantSanitizePayload& payload)>;
  using NamesDetected = std::function<bool()>;

  DesktopHotkeyService(ProviderScope& scope, DesktopIntegration& desktop, QObject* parent = nullptr);

  QFuture<void> start();
  QFuture<void> setEnabled(bool enabled);
  // Registers the main end of the pop-up's action channel.
  void bindPopupActions();

  [[nodiscard]] const std::optional<DesktopIntegrationCaps>& cachedCaps() const { return caps_; }
  [[nodiscard]] bool isRegistered() const { return registered_; }
  [[nodiscard]] bool isRunning() const { return running_; }

  // One flow, as a press starts it; finishes with its outcome, or at once
  // with none when a flow is already running (and with none, the hot key
  // free again, should a step's future be cancelled under it).
  QFuture<std::optional<InstantSanitizeOutcome>> runFlow();

  // Replaceable for tests and the benchmark.
  void setSanitizer(Sanitizer s) { sanitizer_ = std::move(s); }
  void setPresenter(Presenter p) { presenter_ = std::move(p); }
  // Whether the engine finds names (by default: asks the engine once).
  void setNamesDetected(NamesDetected n) { namesDetected_ = std::move(n); }
  [[nodiscard]] const InstantSanitizeTimings& lastTimings() const { return timings_; }

 Q_SIGNALS:
  void flowFinished(InstantSanitizeOutcome outcome);

 private:
  class Flow;
  // A result shown in the pop-up, waiting for the user's action.
  struct Pending {
    std::optional<QString> previous;  // the clipboard's text before the press
    QString sanitized;
  };
  static void restoreClipboard(const std::optional<QString>& previous);
  void registerIfAllowed(const std::shared_ptr<QPromise<void>>& done);
  // True when the action took effect (for "replace": the host pasted).
  QFuture<bool> handlePopupAction(PopupAction action);

  ProviderScope& scope_;
  DesktopIntegration& desktop_;
  std::optional<DesktopIntegrationCaps> caps_;
  bool registered_ = false;
  bool running_ = false;
  Sanitizer sanitizer_;
  Presenter presenter_;
  NamesDetected namesDetected_;
  std::optional<Pending> pending_;
  InstantSanitizeTimings timings_;
};

extern const Provider<DesktopHotkeyService> desktopHotkeyProvider;

}  // namespace pellorin
