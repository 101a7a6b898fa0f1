#include "platform/large_pages.h"

#include <unistd.h>

#include <cstdlib>

namespace pellorin::host {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kLargeBlocks[] = "glibc.malloc.hugetlb=1";
// Set only by the restart: tells the restarted program that the tunables
// were not the user's.
constexpr char kRestarted[] = "PELLORIN_LARGE_PAGES_RESTARTED";

}  // namespace

LargePagesStep largePagesStep(const char* tunables, bool restarted) {
  if (restarted) return LargePagesStep::forget;
  if (tunables != nullptr) return LargePagesStep::none;
  return LargePagesStep::restart;
}

void restartWithLargePages(char** argv) {
  switch (largePagesStep(std::getenv(kTunables), std::getenv(kRestarted) != nullptr)) {
    case LargePagesStep::none:
      return;
    case LargePagesStep::restart:
      if (::setenv(kTunables, kLargeBlocks, 1) == 0 && ::setenv(kRestarted, "1", 1) == 0)
        ::execv("/proc/self/exe", argv);
      // Still here: the restart failed; run as started.
      [[fallthrough]];
    case LargePagesStep::forget:
      ::unsetenv(kTunables);
      ::unsetenv(kRestarted);
      return;
  }
}

}  // namespace pellorin::host
