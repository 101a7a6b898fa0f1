// The start-up steps owned by other areas, run by runApp:
//   - the window configuration (main window or pop-up), started and not awaited;
//   - the stale OCR temporary-file sweep, started once per process and not awaited.
// Each area replaces its default here; tests replace them to observe runApp.
#pragma once

#include <functional>

class QMainWindow;

namespace pellorin {

struct StartupHooks {
  std::function<void(QMainWindow&)> configureMainWindow;
  std::function<void(QMainWindow&)> configurePopupWindow;
  std::function<void()> sweepStaleOcrFiles;

  [[nodiscard]] static StartupHooks defaults();
  // The hooks runApp uses (defaults() until replaced).
  [[nodiscard]] static StartupHooks& current();
};

}  // namespace pellorin
