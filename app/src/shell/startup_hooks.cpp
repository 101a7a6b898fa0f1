#include "shell/startup_hooks.h"

#include <QMainWindow>

#include "core/services/ocr_service.h"
#include "features/instant_sanitize/instant_popup_window.h"
#include "shell/desktop_window_service.h"

namespace pellorin {
StartupHooks StartupHooks::defaults() {
  StartupHooks h;
  h.configureMainWindow = [](QMainWindow& window) { DesktopWindowService::configure(window); };
  h.configurePopupWindow = configureInstantPopupWindow;
  // Started, not awaited: the sweep runs on a worker and handles its own errors.
  h.sweepStaleOcrFiles = [] { (void)OcrService::sweepStaleOcrTempFiles(); };
  return h;
}

StartupHooks& StartupHooks::current() {
  static StartupHooks hooks = defaults();
  return hooks;
}

}  // namespace pellorin
