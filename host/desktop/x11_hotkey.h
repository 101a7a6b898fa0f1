// X11Hotkey: one system-wide key chord, grabbed on the root window over an
// X connection of its own. Its socket is watched by a QSocketNotifier, so
// presses arrive on the GUI thread without polling and without touching
// Qt's own connection.
//
// Usage:
//   auto hotkey = X11Hotkey::open();          // null without an X server
//   connect(hotkey.get(), &X11Hotkey::pressed, ...);
//   hotkey->grab(XK_s, ShiftMask | ControlMask);   // false: someone else holds it
//
// The chord is grabbed also with Caps Lock and Num Lock on, so those locks
// do not silently disable it. pressed() fires once per physical press: the
// keyboard's auto-repeat is ignored until the key is released.
//
// Thread safety: GUI thread only.
#pragma once

#include <QObject>

#include <memory>

#include "platform/x11_handles.h"

class QSocketNotifier;

namespace pellorin::host {

class X11Hotkey : public QObject {
  Q_OBJECT
 public:
  // Opens the connection named by DISPLAY; null when there is none.
  [[nodiscard]] static std::unique_ptr<X11Hotkey> open();
  ~X11Hotkey() override;

  // Replaces any chord grabbed before. `modifiers` is an X modifier mask
  // (ShiftMask, ControlMask, ...). False when the key has no key code or
  // when any variant is held by another client; nothing stays grabbed then.
  bool grab(unsigned long keysym, unsigned int modifiers);
  void ungrab();
  [[nodiscard]] bool isGrabbed() const { return keycode_ != 0; }

 Q_SIGNALS:
  void pressed();

 private:
  explicit X11Hotkey(DisplayPtr display);
  void drain();
  void drainLater();
  [[nodiscard]] unsigned int numLockMask() const;

  DisplayPtr display_;
  QSocketNotifier* notifier_ = nullptr;
  unsigned int keycode_ = 0;
  unsigned int modifiers_ = 0;
  bool held_ = false;
};

}  // namespace pellorin::host
