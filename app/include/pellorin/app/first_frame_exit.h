// Start-up timing, for the start-up benchmark: when
// PELLORIN_QUIT_AFTER_FIRST_FRAME is set, the program exits (0) right after
// the window's first frame has been painted and shown.
#pragma once

class QMainWindow;

namespace pellorin {

// True when the exit after the first frame has been armed.
bool quitAfterFirstFrameFromEnvironment(QMainWindow& window);

}  // namespace pellorin
