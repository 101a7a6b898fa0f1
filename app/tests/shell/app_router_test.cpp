#include "shell/app_router.h"

#include <gtest/gtest.h>

#include "kit/routes.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// A page that opens another by name pushes one of these; each must have
// exactly one line in the table, or the button silently does nothing.
TEST(AppRouter, EveryNamedRouteHasOneBuilder) {
  const QList<UIRoute> table = AppRouter::buildConfig();
  for (const QLatin1StringView name : {routes::kBatch, routes::kSettings, routes::kCustomPiiRules,
                                       routes::kPatternLibrary, routes::kAllowlist, routes::kOnboarding}) {
    SCOPED_TRACE(name.data());
    qsizetype found = 0;
    for (const UIRoute& route : table) {
      if (route.path != name) continue;
      ++found;
      EXPECT_TRUE(static_cast<bool>(route.build));
    }
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace pellorin
