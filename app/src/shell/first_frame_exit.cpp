/*
 * When PELLORIN_QUIT_AFTER_FIRST_FRAME is non-empty, exits with code 0 once the window's first
 * frame is drawn.
 */
#include "pellorin/app/first_frame_exit.h"

#include <QApplication>
#include <QMainWindow>

#include "shell/first_paint.h"

namespace pellorin {

bool quitAfterFirstFrameFromEnvironment(QMainWindow& window) {
  if (qEnvironmentVariableIsEmpty("PELLORIN_QUIT_AFTER_FIRST_FRAME")) return false;
  onFirstPaint(&window, [] { QApplication::exit(0); });
  return true;
}

}  // namespace pellorin
