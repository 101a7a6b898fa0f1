// The pellorin program: the process around the main window, with the
// start-up benchmark's modes armed (they stay off unless their environment
// variables are set).
#include "pellorin/app/bench_open.h"
#include "pellorin/app/first_frame_exit.h"
#include "pellorin_process.h"
#include "platform/large_pages.h"

int main(int argc, char** argv) {
  // The restart replaces this process: nothing may come before it.
  pellorin::host::restartWithLargePages(argv);
  return pellorin::host::runPellorin(argc, argv, [](pellorin::AppEngine& engine, QMainWindow& window) {
    pellorin::quitAfterFirstFrameFromEnvironment(window);
    pellorin::scheduleBenchOpenFromEnvironment(engine, window);
  });
}
