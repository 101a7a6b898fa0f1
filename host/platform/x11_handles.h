// Owners for the X11 handles the host opens, written once.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace pellorin::host {

struct DisplayCloser {
  void operator()(Display* d) const {
    if (d != nullptr) XCloseDisplay(d);
  }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A window on a display; destroyed before the display is closed (declare
// it after the DisplayPtr it belongs to).
class WindowHandle {
 public:
  WindowHandle(Display* d, Window w) : display_(d), window_(w) {}
  ~WindowHandle() {
    if (window_ != 0) XDestroyWindow(display_, window_);
  }
  WindowHandle(const WindowHandle&) = delete;
  WindowHandle& operator=(const WindowHandle&) = delete;
  [[nodiscard]] Window get() const { return window_; }

 private:
  Display* display_;
  Window window_;
};

struct XFreeDeleter {
  void operator()(unsigned char* p) const {
    if (p != nullptr) XFree(p);
  }
};
using XDataPtr = std::unique_ptr<unsigned char, XFreeDeleter>;

// Any other block Xlib hands over for XFree (class hints' strings,
// modifier maps are freed by their own function below).
template <typename T>
struct XFreeAny {
  void operator()(T* p) const {
    if (p != nullptr) XFree(p);
  }
};
template <typename T>
using XFreePtr = std::unique_ptr<T, XFreeAny<T>>;

struct ModifierMapDeleter {
  void operator()(XModifierKeymap* m) const {
    if (m != nullptr) XFreeModifiermap(m);
  }
};
using ModifierMapPtr = std::unique_ptr<XModifierKeymap, ModifierMapDeleter>;

}  // namespace pellorin::host
