// XErrorTrap: while one is alive, X errors raised by requests on its
// display are recorded instead of reaching Xlib's default handler, which
// ends the process. A grab that another client already holds answers
// BadAccess; that must read as "not available", never as a crash.
//
// Usage:
//   XErrorTrap trap(display);
//   XGrabKey(display, ...);
//   if (trap.failed()) ...        // syncs first, so every error is in
//
// Xlib's error handler is process-wide: errors of other displays are passed
// on to the handler that was installed before. GUI thread only; traps do
// not nest across threads.
#pragma once

#include <X11/Xlib.h>

namespace pellorin::host {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;  // restores the handler exactly once
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the server to process every request sent so far, then answers
  // whether any of them failed. Clears the record.
  [[nodiscard]] bool failed();

 private:
  Display* display_;
  XErrorTrap* outer_;
  int (*previous_)(Display*, XErrorEvent*);
  int errors_ = 0;

  static int handle(Display* display, XErrorEvent* event);
};

}  // namespace pellorin::host
