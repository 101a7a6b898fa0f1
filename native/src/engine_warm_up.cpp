#include "engine_warm_up.h"

#include <unicode/normalizer2.h>

#include <atomic>
#include <thread>

#include "pii/pii_catalog.h"
#include "pii/region_filter.h"

namespace pellorin {

void warm_up_engine() {
  for (const CatalogEntry& e : kRunOrder) {
    if (e.scan == ScanKind::Names || e.kind == PiiKind::Custom) continue;
    (void)force_regex(e.kind);
    const RegionFilter* regions = region_filter(e.kind);
    if (e.scan == ScanKind::Labelled || (regions != nullptr && regions->may_start != nullptr))
      (void)force_anchored_regex(e.kind);
    (void)force_branch_regexes(e.kind);
  }
  (void)force_iban_whole_regex();
  UErrorCode status = U_ZERO_ERROR;
  (void)icu::Normalizer2::getNFKCInstance(status);
}

namespace {

std::atomic<bool> background_done{false};

// Started when the engine is loaded, joined when it is unloaded (or the
// process ends), so the thread never outlives the code it runs. The
// library is linked with immediate binding, so the thread never waits for
// the loader's lock, which is held while this object is made and
// destroyed. Without a thread (resources exhausted) the calls do the work
// themselves, as they always could.
class BackgroundWarmUp {
 public:
  BackgroundWarmUp() {
    try {
      thread_ = std::thread([] {
        warm_up_engine();
        background_done.store(true);
        background_done.notify_all();
      });
    } catch (...) {
    }
  }
  [[nodiscard]] bool started() const noexcept { return thread_.joinable(); }
  ~BackgroundWarmUp() {
    if (thread_.joinable()) thread_.join();
  }
  BackgroundWarmUp(const BackgroundWarmUp&) = delete;
  BackgroundWarmUp& operator=(const BackgroundWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace

// Read by the pipeline, so that every program that runs the pipeline (the
// library, the tests, the benchmarks) links this object and starts it.
extern const bool kEngineWarmUpStarted;
const bool kEngineWarmUpStarted = [] {
  static BackgroundWarmUp warm_up;
  return warm_up.started();
}();

void wait_for_engine_warm_up() {
  if (!kEngineWarmUpStarted) {
    warm_up_engine();
    return;
  }
  background_done.wait(false);
}

}  // namespace pellorin
