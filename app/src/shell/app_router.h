// AppRouter: the main window's named routes, in the order of the route
// table. A screen adds its route with one line in app_router.cpp.
//
// A builder makes the page of a route when it is pushed; it runs on the
// GUI thread with the window's provider scope and may throw (the
// navigator records the failure and pushes nothing).
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace pellorin {

class ProviderScope;

struct UIRoute {
  QString path;
  std::function<QWidget*(ProviderScope& scope)> build;
};

class AppRouter {
 public:
  [[nodiscard]] static QList<UIRoute> buildConfig();
};

}  // namespace pellorin
