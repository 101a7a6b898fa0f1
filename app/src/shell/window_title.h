// WindowTitle: the main window's title names the document that is open
// ("report.pdf - Pellorin"), as desktop applications do, so the task bar
// and the window switcher tell one document from another; "Pellorin" while
// none is (the start page, the built-in sample). Over a page pushed above
// the document (batch, settings and the settings' own pages) the title
// names that page instead ("Settings - Pellorin"): the document is not what
// the window shows there.
//
// Usage:
//   new WindowTitle(window, scope.read(inspectorProvider), navigator);   // owned by the window
//
// GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace pellorin {

class InspectorNotifier;
class Navigator;

class WindowTitle final : public QObject {
  Q_OBJECT
 public:
  // Follows `inspector` and, when given, the pages of `navigator` for as
  // long as `window` lives; the notifier must outlive the window (it
  // belongs to the engine's scope).
  WindowTitle(QWidget& window, InspectorNotifier& inspector, Navigator* navigator = nullptr);

  // "<name> - Pellorin", or "Pellorin" without a name (or an empty one).
  [[nodiscard]] static QString titleFor(const std::optional<QString>& documentName);
  // The name of the page a route shows ("Settings" for "/settings"); none
  // for the home page and for pages that name nothing (the introduction).
  [[nodiscard]] static std::optional<QString> pageName(const QString& path);

 private:
  void update();
  QWidget& window_;
  InspectorNotifier& inspector_;
  QPointer<Navigator> navigator_;
};

}  // namespace pellorin
