// WindowTitle: the main window's title names the document that is open
// ("report.pdf - Pellorin"), as desktop applications do, so the task bar
// and the window switcher tell one document from another; "Pellorin" while
// none is (the start page, the built-in sample).
//
// Usage:
//   new WindowTitle(window, scope.read(inspectorProvider));   // owned by the window
//
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace pellorin {

class InspectorNotifier;

class WindowTitle final : public QObject {
  Q_OBJECT
 public:
  // Follows `inspector` for as long as `window` lives; the notifier must
  // outlive the window (it belongs to the engine's scope).
  WindowTitle(QWidget& window, InspectorNotifier& inspector);

  // "<name> - Pellorin", or "Pellorin" without a name (or an empty one).
  [[nodiscard]] static QString titleFor(const std::optional<QString>& documentName);

 private:
  void update();
  QWidget& window_;
  InspectorNotifier& inspector_;
};

}  // namespace pellorin
