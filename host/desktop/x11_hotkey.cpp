#include <QSocketNotifier>
#include <QTimer>

#include <array>

#include "desktop/x11_hotkey.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "desktop/x11_error_trap.h"

namespace pellorin::host {

std::unique_ptr<X11Hotkey> X11Hotkey::open() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return nullptr;
  return std::unique_ptr<X11Hotkey>(new X11Hotkey(std::move(display)));
}

X11Hotkey::X11Hotkey(DisplayPtr display) : display_(std::move(display)) {
  // With detectable auto-repeat the server sends a held key as repeated
  // presses without the fake releases in between, so "held" stays exact.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display_.get(), True, &supported);
  notifier_ = new QSocketNotifier(ConnectionNumber(display_.get()), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &X11Hotkey::drain);
}

X11Hotkey::~X11Hotkey() {
  ungrab();
  delete notifier_;
}

unsigned int X11Hotkey::numLockMask() const {
  ModifierMapPtr map(XGetModifierMapping(display_.get()));
  if (!map) return Mod2Mask;
  const KeyCode numLock = XKeysymToKeycode(display_.get(), XK_Num_Lock);
  for (int mod = 0; mod < 8; ++mod) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (numLock != 0 && map->modifiermap[mod * map->max_keypermod + k] == numLock) return 1U << mod;
    }
  }
  return Mod2Mask;
}

bool X11Hotkey::grab(unsigned long keysym, unsigned int modifiers) {
  ungrab();
  Display* d = display_.get();
  const KeyCode code = XKeysymToKeycode(d, static_cast<KeySym>(keysym));
  if (code == 0) return false;
  const unsigned int numLock = numLockMask();
  const Window root = DefaultRootWindow(d);
  {
    XErrorTrap trap(d);
    for (const unsigned int locks : std::array<unsigned int, 4>{0U, LockMask, numLock, LockMask | numLock}) {
      XGrabKey(d, code, modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
    }
    if (trap.failed()) {
      // Some variants may have been taken: release ours, keep nobody's else.
      keycode_ = code;
      modifiers_ = modifiers;
      ungrab();
      return false;
    }
  }
  keycode_ = code;
  modifiers_ = modifiers;
  held_ = false;
  drainLater();
  return true;
}

void X11Hotkey::ungrab() {
  if (keycode_ == 0) return;
  Display* d = display_.get();
  const unsigned int numLock = numLockMask();
  XErrorTrap trap(d);
  for (const unsigned int locks : std::array<unsigned int, 4>{0U, LockMask, numLock, LockMask | numLock}) {
    XUngrabKey(d, static_cast<int>(keycode_), modifiers_ | locks, DefaultRootWindow(d));
  }
  (void)trap.failed();
  keycode_ = 0;
  modifiers_ = 0;
  held_ = false;
  drainLater();
}

void X11Hotkey::drainLater() {
  // A request that waits for its reply (XSync above) reads every event that
  // arrived meanwhile into Xlib's queue, where the socket notifier cannot
  // see them.
  QTimer::singleShot(0, this, &X11Hotkey::drain);
}

void X11Hotkey::drain() {
  Display* d = display_.get();
  bool fire = false;
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    if (keycode_ == 0 || event.xkey.keycode != keycode_) continue;
    if (event.type == KeyPress) {
      if (!held_) fire = true;
      held_ = true;
    } else if (event.type == KeyRelease) {
      // Without detectable auto-repeat a repeat is a release followed by a
      // press with the same time stamp: not the end of the press.
      if (XEventsQueued(d, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(d, &next);
        if (next.type == KeyPress && next.xkey.keycode == event.xkey.keycode && next.xkey.time == event.xkey.time) {
          XNextEvent(d, &next);
          continue;
        }
      }
      held_ = false;
    }
  }
  // Emitted after the queue is empty: a receiver may run a nested wait.
  if (fire) Q_EMIT pressed();
}

}  // namespace pellorin::host
