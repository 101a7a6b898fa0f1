// SnackBar: a short message at the bottom of a view's window that goes away
// by itself (a newer one replaces it). It is a label named "snackBar", a
// direct child of the window, so tests can read it; messages are plain
// text (they carry file and rule names). A message wider than the window
// allows wraps. Assistive technology hears it as an alert.
//
// Usage:
//   SnackBar::show(this, l10n().settingsCrashLogCleared());
//
// GUI thread only.
#pragma once

#include <QLabel>

namespace pellorin {

class SnackBar final : public QLabel {
  Q_OBJECT
 public:
  // Shows `message` over the bottom of `host`'s window for `ms`.
  static void show(QWidget* host, const QString& message, int ms = 4000);
  // The message shown over `host`'s window now, if any (for tests).
  [[nodiscard]] static QString current(QWidget* host);

 private:
  explicit SnackBar(QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void place();
};

}  // namespace pellorin
