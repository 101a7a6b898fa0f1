// Navigator: the window's stack of pages over a QStackedWidget. The home
// page (the home gate, or the pop-up's root) sits at the bottom; named
// routes (the shell's route table) and anonymous pages are pushed above it.
//
// Usage:
//   Navigator::of(this)->pushNamed(QStringLiteral("/settings"));
//   Navigator::of(this)->pop();
//   appNavigator()->...                    // the main window's, from outside a view
//
// A route whose builder throws is recorded by the crash zone and the
// stack stays as it was. Pushed pages are owned by the stack and deleted
// when popped. GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <functional>

namespace pellorin {

class ProviderScope;

// A named page: `build` makes it when the path is pushed, on the GUI thread
// with the window's provider scope, and may throw (the navigator records
// the failure and pushes nothing).
struct UIRoute {
  QString path;
  std::function<QWidget*(ProviderScope& scope)> build;
};

class Navigator : public QObject {
  Q_OBJECT
 public:
  // `stack` holds `home` at index 0 afterwards; the navigator is the stack's child.
  Navigator(QStackedWidget* stack, QWidget* home, QList<UIRoute> routes, ProviderScope& scope);

  // Pushes the page of a named route; false for an unknown path or a
  // builder that failed.
  bool pushNamed(const QString& path);
  // Pushes a page made by the caller (takes ownership).
  void push(QWidget* page, const QString& path = {});
  // Removes the top page; false at the home page.
  bool pop();
  // Removes every pushed page.
  void popToHome();
  // Removes the pages above the topmost page of `path`; false (and nothing
  // removed) when no page of that path is on the stack.
  bool popTo(const QString& path);

  [[nodiscard]] QString currentPath() const;  // "/" at the home page
  [[nodiscard]] int depth() const { return static_cast<int>(entries_.size()); }
  [[nodiscard]] QWidget* currentPage() const;
  [[nodiscard]] const QList<UIRoute>& routes() const { return routes_; }

  // The navigator of the window a widget is in; none outside a window run
  // by the application.
  [[nodiscard]] static Navigator* of(const QWidget* widget);

 Q_SIGNALS:
  void changed();

 private:
  struct Entry {
    QPointer<QWidget> page;
    QString path;
  };
  QStackedWidget* stack_;
  QList<UIRoute> routes_;
  ProviderScope& scope_;
  QList<Entry> entries_;
};

// The main window's navigator ("appNavigatorKey"), for the desktop menus
// that act from outside the view tree; none before the main window runs or
// in a pop-up-only process.
[[nodiscard]] Navigator* appNavigator();
void setAppNavigator(Navigator* navigator);

}  // namespace pellorin
