// When the program starts itself again for large pages. A wrong step either
// restarts forever, overrides tunables the user set on purpose, or leaves
// the restart's variables to every program started from this one.
#include <gtest/gtest.h>

#include "platform/large_pages.h"

namespace pellorin::host {
namespace {

TEST(LargePagesTest, RestartsOnceAndOnlyWhenTheUserSetNoTunables) {
  const struct {
    const char* name;
    const char* tunables;
    bool restarted;
    LargePagesStep step;
  } cases[] = {
      {"first start", nullptr, false, LargePagesStep::restart},
      {"restarted", "glibc.malloc.hugetlb=1", true, LargePagesStep::forget},
      {"restarted though the tunable was lost", nullptr, true, LargePagesStep::forget},
      {"the user's own tunables", "glibc.malloc.arena_max=2", false, LargePagesStep::none},
      {"the user's own, even empty", "", false, LargePagesStep::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(largePagesStep(c.tunables, c.restarted), c.step);
  }
}

}  // namespace
}  // namespace pellorin::host
