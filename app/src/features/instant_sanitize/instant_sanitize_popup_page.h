// InstantSanitizePopupPage: the pop-up's only page: how many values were
// replaced, the sanitized text, "Replace in app" (the text goes onto the
// clipboard and the main window pastes it into the application the user
// came from) and "Copy sanitized text".
//
// The page lives in the pop-up window's own engine. It takes its first
// payload from the window's launch argument, listens on the window's own
// channel ("updatePayload", "hideSelf") and reports what the user did on
// the named channel "pellorin/instant_sanitize/main" ("action" with
// "replace", "copied" or "closed").
//
// Window channel answers: "updatePayload" {"payload": text} -> {"ok": true}
// (a missing payload keeps the current text; either way the paste notice
// goes); "hideSelf" -> nothing; any other method -> {"error": "unknown <method>"}.
//
// GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "pellorin/app/method_result.h"
#include "shared/models/instant_sanitize_payload.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class QToolButton;

namespace pellorin {

class ProviderScope;
class PrivacyChip;

class InstantSanitizePopupPage : public QWidget {
  Q_OBJECT
 public:
  // Reads the window id and launch argument from the scope's engine.
  explicit InstantSanitizePopupPage(ProviderScope& scope, QWidget* parent = nullptr);
  // The same with both given (tests, screenshots).
  InstantSanitizePopupPage(ProviderScope& scope, int windowId, QString launchArgument, QWidget* parent = nullptr);
  ~InstantSanitizePopupPage() override;

  [[nodiscard]] const QString& rawPayload() const { return raw_; }
  [[nodiscard]] const std::optional<InstantSanitizePayload>& payload() const { return payload_; }
  [[nodiscard]] bool pasteFailed() const { return pasteFailed_; }

  // The window channel's handler (also reachable through the hub).
  [[nodiscard]] MethodResult onWindowCall(const MethodCall& call);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  void wire();
  void rebuild();
  void hideWindow();
  void replace();
  void copyResult();
  void closeWithoutActing();
  void sendAction(const char* name);

  ProviderScope& scope_;
  int windowId_ = 0;
  QString raw_;
  std::optional<InstantSanitizePayload> payload_;
  bool pasteFailed_ = false;

  QLabel* shield_;
  QToolButton* close_;
  QWidget* body_;
  QLabel* redactions_;
  PrivacyChip* deepScan_;
  QPlainTextEdit* text_;
  QLabel* notice_;
  QLabel* failure_;  // a press without a result: why
  QPushButton* replace_;
  QPushButton* copy_;
};

}  // namespace pellorin
