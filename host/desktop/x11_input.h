// X11Input: what the desktop channel does to other applications' windows:
// find the active one, activate it again later, and type the copy and
// paste chords into it through the XTest extension. One X connection of its
// own, separate from Qt's and from the hot key's.
//
// Usage:
//   auto input = X11Input::open();          // null without an X server
//   const Window w = input->activeWindow();
//   input->sendChord(XK_c, input->isTerminal(w));
//
// Thread safety: GUI thread only. sendChord() blocks the caller for the
// pauses between its key events (a few tens of milliseconds), and
// waitForKeysReleased() for at most its limit.
#pragma once

#include <QString>

#include <memory>

#include "platform/x11_handles.h"

namespace pellorin::host {

class X11Input {
 public:
  [[nodiscard]] static std::unique_ptr<X11Input> open();

  [[nodiscard]] Display* display() const { return display_.get(); }
  [[nodiscard]] bool hasXTest() const { return xtest_; }

  // The window manager's active window (_NET_ACTIVE_WINDOW), else the
  // window holding the input focus; 0 when there is neither.
  [[nodiscard]] Window activeWindow() const;
  // Whether the window still exists.
  [[nodiscard]] bool exists(Window window) const;
  // Whether it is mapped and on screen (window managers may leave
  // _NET_ACTIVE_WINDOW naming a window that was withdrawn).
  [[nodiscard]] bool isViewable(Window window) const;
  // Asks the window manager to activate the window (a pager's request, so
  // focus-stealing prevention lets it through).
  void activate(Window window) const;
  // Asks the window manager to leave the (mapped) window out of task bars
  // and pagers; Qt says so for no window type.
  void skipTaskbar(Window window) const;
  // The window's WM_CLASS class and instance names, lower-cased, "class/instance".
  [[nodiscard]] QString windowClass(Window window) const;
  // Terminal emulators take Ctrl+Shift+C / V; Ctrl+C would interrupt.
  [[nodiscard]] bool isTerminal(Window window) const;

  // Waits until no key of the keyboard is down, up to `limitMs`. The user
  // still holds the hot key when it fires; a chord typed over it would be
  // swallowed by the active grab or pick up the held Shift.
  bool waitForKeysReleased(int limitMs) const;
  // Types Control(+Shift)+key into the focused window: presses, then
  // releases in reverse, 15 ms apart. False when XTest is missing or the
  // key has no key code; true means posted, not received.
  bool sendChord(unsigned long keysym, bool withShift) const;

 private:
  explicit X11Input(DisplayPtr display);
  [[nodiscard]] Window windowProperty(Window window, const char* name) const;

  DisplayPtr display_;
  bool xtest_ = false;
};

}  // namespace pellorin::host
