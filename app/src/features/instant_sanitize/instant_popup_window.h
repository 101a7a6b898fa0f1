// configureInstantPopupWindow: the pop-up window's start-up hook. Once the
// window's root is built (the next turn of the event loop) and its page
// holds its first result (which the main window sends after creating it),
// and only when its launch argument is kInstantPopupArgument: 460 x 430,
// at least 380 x 320, centred, above other windows, a tool window (no
// task-bar entry), titled "Instant Sanitize"; then shown and focused. The
// window is created hidden, so the user never sees it unstyled or empty.
#pragma once

class QMainWindow;

namespace pellorin {

void configureInstantPopupWindow(QMainWindow& window);
// The same, at once (tests).
void applyInstantPopupWindow(QMainWindow& window);

}  // namespace pellorin
