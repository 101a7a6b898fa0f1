// DesktopWindowService: the main window's frame. Gives it its title and
// size limits, restores the size the user left it at, and saves the size
// again 3 s after the main root is first built and when the application
// quits (not on every resize).
//
// Sizes are logical pixels, stored as the doubles "window_width" and
// "window_height" in the preferences service. A saved size is used only
// when both values are present and inside the limits; anything else
// (absent, unreadable, out of range) means the default size.
//
// No preferences service means nothing is read or saved. Errors are never
// shown: the window keeps what was applied so far. GUI thread only.
#pragma once

#include <QSize>

#include <optional>

class QMainWindow;
class QWidget;

namespace pellorin {

class PreferencesService;

namespace DesktopWindowService {

inline constexpr QSize kDefaultSize{1280, 840};
inline constexpr QSize kMinimumSize{960, 640};
inline constexpr QSize kMaximumSize{3840, 2160};
inline constexpr int kFirstSaveDelayMs = 3000;

// The saved size when both values are present and within the limits.
[[nodiscard]] std::optional<QSize> readSavedSize(const PreferencesService* preferences);

// Title, limits and the saved (or default) size, centred on the screen.
void configure(QMainWindow& window, const PreferencesService* preferences);
// configure() with the registered preferences service.
void configure(QMainWindow& window);

// Stores the window's size when it is at least the minimum. There is no
// upper bound here: a larger size is stored and ignored when read back.
void persistSize(const QWidget& window, PreferencesService* preferences);

// Sets up the two saving moments once per process; later calls do nothing.
// Uses the registered preferences service at the time of saving.
void ensurePersistence(QWidget& window);

// Forgets that saving was set up (tests only).
void resetPersistenceForTesting();

}  // namespace DesktopWindowService
}  // namespace pellorin
