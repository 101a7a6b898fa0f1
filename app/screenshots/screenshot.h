// The screenshot program's one job, for scripts/screenshots.sh: when
// PELLORIN_SCREENSHOT names a PNG file, the main window shows one scene in
// one theme, is painted, written to that file, and the program exits (0
// when written, 3 when not).
//
//   PELLORIN_SCREENSHOT=out.png          where to write
//   PELLORIN_SCREENSHOT_SCENE=/settings  a named route, "/" (home), or a
//                                        scene of screenshot_scenes.cpp
//   PELLORIN_SCREENSHOT_THEME=dark       light (default) or dark
#pragma once

class QMainWindow;

namespace pellorin {

class AppEngine;

// True when screenshot mode is on and the shot has been scheduled.
bool scheduleScreenshotFromEnvironment(AppEngine& engine, QMainWindow& window);

}  // namespace pellorin
