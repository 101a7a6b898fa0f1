// AppRouter: the main window's named routes, in the order of the route
// table. A screen adds its route with one line in app_router.cpp.
//
// Each is a UIRoute (kit/navigator.h), built when it is pushed.
#pragma once

#include <QList>

#include "kit/navigator.h"

namespace pellorin {

class AppRouter {
 public:
  [[nodiscard]] static QList<UIRoute> buildConfig();
};

}  // namespace pellorin
