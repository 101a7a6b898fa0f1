// The pellorin process around its main window: core dumps off, the display
// checked, the application object, the platform services, the main
// window's engine with the host channels (text recognition, desktop), the
// application code in the window, then the event loop.
//
// Usage (host/main.cpp, and every program that must show the windows as
// the user sees them, such as the screenshot program):
//   int main(int argc, char** argv) {
//     return pellorin::host::runPellorin(argc, argv, [](pellorin::AppEngine& engine, QMainWindow& window) {
//       ... arm start-up modes, schedule work on the window ...
//     });
//   }
#pragma once

#include <functional>

class QMainWindow;

namespace pellorin {
class AppEngine;
}

namespace pellorin::host {

// Runs once the application code has built its root into the window, just
// before the window is shown.
using BeforeShow = std::function<void(AppEngine& engine, QMainWindow& window)>;

// The process's exit code: the event loop's, or 2 when there is no display
// to show a window on (said on standard error).
int runPellorin(int argc, char** argv, const BeforeShow& beforeShow);

}  // namespace pellorin::host
