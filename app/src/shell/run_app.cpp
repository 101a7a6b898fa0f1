#include "pellorin/app/run_app.h"

#include <QMainWindow>

#include <mutex>

#include "core/providers/provider_scope.h"
#include "core/services/crash_zone.h"
#include "pellorin/app/app_engine.h"
#include "shell/pellorin_app.h"
#include "shell/startup_hooks.h"

namespace pellorin {
namespace {

// Every window's engine runs this entry, but the temporary folder is the
// process's: a second sweep could delete the files of a recognition the
// first window has under way.
std::once_flag gSweepOnce;

}  // namespace

void runApp(AppEngine& engine, QMainWindow& window) {
  CrashZone::install();
  CrashZone::guard([&] {
    StartupHooks& hooks = StartupHooks::current();
    if (engine.isPopup()) {
      if (hooks.configurePopupWindow) hooks.configurePopupWindow(window);
    } else if (hooks.configureMainWindow) {
      hooks.configureMainWindow(window);
    }
    std::call_once(gSweepOnce, [&] {
      if (hooks.sweepStaleOcrFiles) hooks.sweepStaleOcrFiles();
    });
    QWidget* root = nullptr;
    if (engine.isPopup()) {
      root = new InstantSanitizePopupApp(engine.scope(), &window);
    } else {
      root = new PellorinApp(engine.scope(), &window);
    }
    window.setCentralWidget(root);
  });
}

}  // namespace pellorin
