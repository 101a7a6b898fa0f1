#include "shell/startup_hooks.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "core/services/ocr_service.h"

namespace pellorin {
namespace {

// The main window's first size when nothing was saved: the layouts are made
// for 1280 x 840, shrunk to fit a smaller screen.
void defaultMainWindowSize(QMainWindow& window) {
  QSize size(1280, 840);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
    size = size.boundedTo(screen->availableGeometry().size() * 0.92);
  }
  window.resize(size);
  window.setMinimumSize(720, 520);
}

}  // namespace

StartupHooks StartupHooks::defaults() {
  StartupHooks h;
  h.configureMainWindow = defaultMainWindowSize;
  h.configurePopupWindow = [](QMainWindow& window) { window.resize(520, 560); };
  // Started, not awaited: the sweep runs on a worker and handles its own errors.
  h.sweepStaleOcrFiles = [] { (void)OcrService::sweepStaleOcrTempFiles(); };
  return h;
}

StartupHooks& StartupHooks::current() {
  static StartupHooks hooks = defaults();
  return hooks;
}

}  // namespace pellorin
