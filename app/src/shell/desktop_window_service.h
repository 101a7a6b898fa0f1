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
// The window never starts larger than the screen area it opens on (the
// screen less its panels, less the window manager's frame): a default or
// saved size that does not fit is shrunk to fit, and so is the minimum on a
// screen smaller than it. The frame is only known once the window manager
// has framed the window, so the first placement allows for a typical title
// bar and the window is fitted again, once, with the real frame.
//
// No preferences service means nothing is read or saved. Errors are never
// shown: the window keeps what was applied so far. GUI thread only.
#pragma once

#include <QMargins>
#include <QRect>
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

// What the first placement allows for the window manager's frame before
// the real one is known: a title bar and thin borders.
inline constexpr QMargins kFrameAllowance{4, 32, 4, 4};

// `wanted` shrunk, where it is larger, to the client size that fits `area`
// with `frame` around it (never below 1 by 1).
[[nodiscard]] QSize fitToArea(QSize wanted, const QRect& area, const QMargins& frame);

// Title, limits and the saved (or default) size, fitted to `available`
// (the usable screen area, in the screen's logical pixels) and centred on
// it. An empty `available` means an unknown screen: nothing is fitted.
void configure(QMainWindow& window, const PreferencesService* preferences, const QRect& available);
// configure() with the registered preferences service and the usable area
// of the screen the window opens on.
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
