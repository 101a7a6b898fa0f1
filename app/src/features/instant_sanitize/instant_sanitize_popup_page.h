// InstantSanitizePopupPage: the pop-up's only page: how many values were
// replaced, the sanitized text, "Replace in app" (the text goes onto the
// clipboard and the main window pastes it into the application the user
// came from) and "Copy sanitized text".
//
// The page lives in the pop-up window's own engine. It starts without a
// payload (only its header shows), listens on the window's own channel of
// the WindowMessageHub (ShowPayload shows a result and clears the paste
// notice; HideSelf hides the window) and reports what the user did to the
// main window as a PopupAction (replace, copied or closed). A close of the
// window by the window manager (its title bar's close button, Alt+F4) is a
// close without acting, as the page's own close button and Escape are: the
// main window then puts the earlier clipboard back.
//
// GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/channels/instant_popup_messages.h"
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
  InstantSanitizePopupPage(int windowId, QString launchArgument, QWidget* parent = nullptr);
  ~InstantSanitizePopupPage() override;

  // The window's launch argument; kInstantPopupArgument for the pop-up.
  [[nodiscard]] const QString& launchArgument() const { return launchArgument_; }
  [[nodiscard]] const std::optional<InstantSanitizePayload>& payload() const { return payload_; }
  [[nodiscard]] bool pasteFailed() const { return pasteFailed_; }

  // The window channel's handler (also reachable through the hub).
  void onWindowMessage(const PopupWindowMessage& message);

 Q_SIGNALS:
  // A ShowPayload was shown.
  void payloadShown();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restyle();
  void wire();
  void rebuild();
  void hideWindow();
  void replace();
  void copyResult();
  void closeWithoutActing();
  void sendAction(PopupAction action);

  int windowId_ = 0;
  QString launchArgument_;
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
