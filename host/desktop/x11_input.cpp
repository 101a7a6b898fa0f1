/*
 * Keeps a private X connection for acting on other clients' windows. It finds the active window
 * through the root's _NET_ACTIVE_WINDOW property or the input focus, checks and activates windows,
 * and asks the window manager for states by client messages. It sorts out terminals by WM_CLASS
 * and fakes key chords through XTest. Requests that may hit a vanished window run under an
 * XErrorTrap, so a bad window id gives 0, false or an empty string rather than an X error. open()
 * builds the object only on a live connection, and the constructor records once whether XTest
 * exists.
 */
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include "desktop/x11_input.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <vector>

#include "desktop/x11_error_trap.h"

namespace pellorin::host {
namespace {

// Slept after every fake press and release: with Shift a chord is six events, so sendChord()
// blocks about 6 × 15 = 90 ms, without Shift 4 × 15 = 60 ms.
constexpr int kChordPauseMs = 15;

// WM_CLASS class names of the common terminal emulators.
constexpr std::array kTerminalClasses{
    "xterm",         "uxterm",         "urxvt",   "rxvt",         "gnome-terminal", "gnome-terminal-server",
    "konsole",       "xfce4-terminal", "terminator", "tilix",     "alacritty",      "kitty",
    "st",            "st-256color",    "lxterminal", "mate-terminal", "qterminal",   "org.wezfurlong.wezterm",
    "foot",          "sakura",         "terminology", "eterm",    "guake",          "tilda",
    "yakuake",       "deepin-terminal", "kgx",     "org.gnome.console", "cool-retro-term", "contour",
};

// Asks the window manager to act on `window`: an extended window manager
// hints message of 32-bit data sent to the root window, where window
// managers listen. The caller traps X errors.
void sendToWindowManager(Display* d, Window window, const char* messageType, std::array<long, 4> data) {
  // Zeroed first, so the fields not set below and the fifth long of data.l are 0; only four of the
  // five longs are filled.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, messageType, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
  // Sent to the root with the substructure masks rather than to the window itself, since the root
  // is where window managers listen for these requests.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

std::unique_ptr<X11Input> X11Input::open() {
  // A null name makes Xlib use DISPLAY; on failure no object is built, so every member can assume
  // a live connection.
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return nullptr;
  return std::unique_ptr<X11Input>(new X11Input(std::move(display)));
}

X11Input::X11Input(DisplayPtr display) : display_(std::move(display)) {
  int event = 0, error = 0, major = 0, minor = 0;
  // Only the presence of XTest is kept; the event, error and version outputs are discarded.
  xtest_ = XTestQueryExtension(display_.get(), &event, &error, &major, &minor) == True;
}

Window X11Input::windowProperty(Window window, const char* name) const {
  Display* d = display_.get();
  XErrorTrap trap(d);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  // Reads at most one 32-bit item at offset 0 without deleting the property; raw goes to XDataPtr
  // before any early return.
  const int status = XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &raw);
  XDataPtr data(raw);
  // An error, a property of another type or format, or no property at all all give 0, the same
  // value as no window.
  if (trap.failed() || status != Success || type != XA_WINDOW || format != 32 || count < 1 || !data) return 0;
  // Format-32 property data comes back from Xlib as an array of C long, also on 64-bit hosts,
  // hence the read through unsigned long.
  return static_cast<Window>(*reinterpret_cast<unsigned long*>(data.get()));
}

Window X11Input::activeWindow() const {
  Display* d = display_.get();
  // The window manager's answer wins; 0, also when no window manager sets the property, falls back
  // to the input focus.
  if (const Window active = windowProperty(DefaultRootWindow(d), "_NET_ACTIVE_WINDOW"); active != 0) return active;
  XErrorTrap trap(d);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // PointerRoot and the root itself mean no application window holds the focus, so both map to 0,
  // as does None.
  if (trap.failed() || focus == PointerRoot || focus == DefaultRootWindow(d)) return 0;
  return focus;
}

bool X11Input::exists(Window window) const {
  if (window == 0) return false;
  XErrorTrap trap(display_.get());
  XWindowAttributes attributes;
  // A window that is gone raises BadWindow here; the trap catches it and the result is false.
  const Status ok = XGetWindowAttributes(display_.get(), window, &attributes);
  return !trap.failed() && ok != 0;
}

bool X11Input::isViewable(Window window) const {
  if (window == 0) return false;
  XErrorTrap trap(display_.get());
  XWindowAttributes attributes;
  const Status ok = XGetWindowAttributes(display_.get(), window, &attributes);
  // Only IsViewable counts: IsUnmapped and IsUnviewable (mapped under an unmapped ancestor) both
  // give false.
  return !trap.failed() && ok != 0 && attributes.map_state == IsViewable;
}

void X11Input::activate(Window window) const {
  Display* d = display_.get();
  // The trap covers both requests below; its result is only read to end the trap, since activate()
  // reports nothing.
  XErrorTrap trap(d);
  // Source 2: a pager, not an application.
  sendToWindowManager(d, window, "_NET_ACTIVE_WINDOW", {2, static_cast<long>(CurrentTime)});
  // Window managers that ignore the message still honour a plain focus
  // change on a viewable window.
  XRaiseWindow(d, window);
  (void)trap.failed();
}

void X11Input::skipTaskbar(Window window) const {
  Display* d = display_.get();
  XErrorTrap trap(d);
  // 1: add both states; the last 1: asked by an application.
  sendToWindowManager(d, window, "_NET_WM_STATE",
                      {1, static_cast<long>(XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False)),
                       static_cast<long>(XInternAtom(d, "_NET_WM_STATE_SKIP_PAGER", False)), 1});
  (void)trap.failed();
}

QString X11Input::windowClass(Window window) const {
  if (window == 0) return {};
  XErrorTrap trap(display_.get());
  XClassHint hint{};
  const Status ok = XGetClassHint(display_.get(), window, &hint);
  // XGetClassHint allocates both strings; they are wrapped before the error check so they are
  // released on every path.
  XFreePtr<char> name(hint.res_name);
  XFreePtr<char> klass(hint.res_class);
  if (trap.failed() || ok == 0) return {};
  // Example: class "XTerm" and instance "xterm" give "xterm/xterm".
  return (QString::fromLocal8Bit(klass.get()) + QLatin1Char('/') + QString::fromLocal8Bit(name.get())).toLower();
}

bool X11Input::isTerminal(Window window) const {
  const QString names = windowClass(window);
  if (names.isEmpty()) return false;
  // Either half may match, but only exactly: "gnome-terminal-server" matches, a name merely
  // starting with "gnome-terminal" does not.
  const QStringList parts = names.split(QLatin1Char('/'));
  return std::ranges::any_of(kTerminalClasses, [&](const char* terminal) {
    return parts.contains(QLatin1String(terminal));
  });
}

bool X11Input::waitForKeysReleased(int limitMs) const {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    char keys[32] = {};
    // The key map has 256 bits, one per key code, in 32 bytes; all bytes zero means no key is
    // down.
    XQueryKeymap(display_.get(), keys);
    if (std::all_of(std::begin(keys), std::end(keys), [](char k) { return k == 0; })) return true;
    // Checked after the query, so even a limit of 0 takes one look at the keyboard.
    if (clock.elapsed() >= limitMs) return false;
    QThread::msleep(10);
  }
}

bool X11Input::sendChord(unsigned long keysym, bool withShift) const {
  if (!xtest_) return false;
  Display* d = display_.get();
  const KeyCode key = XKeysymToKeycode(d, static_cast<KeySym>(keysym));
  const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  // All key codes are resolved before anything is sent, so a missing one fails without leaving a
  // key pressed.
  if (key == 0 || control == 0 || (withShift && shift == 0)) return false;
  // Pressed in the order Control, Shift, key; the release loop walks backwards, so the key goes up
  // first and Control last.
  std::vector<KeyCode> chord{control};
  if (withShift) chord.push_back(shift);
  chord.push_back(key);
  XErrorTrap trap(d);
  for (const KeyCode k : chord) {
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    // Flushed per event so each reaches the server before its pause instead of all at once at the
    // end.
    XFlush(d);
    QThread::msleep(kChordPauseMs);
  }
  for (auto it = chord.rbegin(); it != chord.rend(); ++it) {
    XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XFlush(d);
    QThread::msleep(kChordPauseMs);
  }
  // True when the trap saw no error for the requests sent.
  return !trap.failed();
}

}  // namespace pellorin::host
