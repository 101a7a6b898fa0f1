// The screenshot program, for scripts/screenshots.sh: the pellorin process
// exactly as the user starts it, with one scene shown in one theme and
// written to a picture (screenshot.h says how they are chosen).
#include <QtGlobal>

#include <cstdio>

#include "pellorin_process.h"
#include "screenshot.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("PELLORIN_SCREENSHOT")) {
    std::fprintf(stderr, "pellorin_screenshots: PELLORIN_SCREENSHOT names no picture to write\n");
    return 3;
  }
  return pellorin::host::runPellorin(argc, argv, [](pellorin::AppEngine& engine, QMainWindow& window) {
    pellorin::scheduleScreenshotFromEnvironment(engine, window);
  });
}
