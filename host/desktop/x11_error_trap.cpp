/*
 * Records X errors per display while traps are alive. The traps form a stack through gInnermost
 * and outer_, and each one restores the Xlib handler it replaced, so traps must end in reverse
 * order of creation.
 */
#include "desktop/x11_error_trap.h"

namespace pellorin::host {
namespace {
XErrorTrap* gInnermost = nullptr;
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display), outer_(gInnermost), previous_(XSetErrorHandler(&XErrorTrap::handle)) {
  gInnermost = this;
}

XErrorTrap::~XErrorTrap() {
  // Syncing before the handler is restored lets errors from this trap's requests still be counted
  // here.
  if (display_ != nullptr) XSync(display_, False);
  gInnermost = outer_;
  XSetErrorHandler(previous_);
}

bool XErrorTrap::failed() {
  if (display_ != nullptr) XSync(display_, False);
  const bool any = errors_ != 0;
  errors_ = 0;
  return any;
}

int XErrorTrap::handle(Display* display, XErrorEvent* event) {
  // The innermost trap on the failing display counts the error.
  for (XErrorTrap* t = gInnermost; t != nullptr; t = t->outer_) {
    if (t->display_ == display) {
      ++t->errors_;
      return 0;
    }
  }
  // Not ours: the handler before the outermost trap decides.
  XErrorTrap* outermost = gInnermost;
  while (outermost != nullptr && outermost->outer_ != nullptr) outermost = outermost->outer_;
  if (outermost != nullptr && outermost->previous_ != nullptr) return outermost->previous_(display, event);
  return 0;
}

}  // namespace pellorin::host
