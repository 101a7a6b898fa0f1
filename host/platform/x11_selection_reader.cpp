#include "platform/x11_selection_reader.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <QByteArray>
#include <QElapsedTimer>

#include "platform/x11_handles.h"

namespace pellorin::host {
namespace {

// Waits for the next event of `type` for `window`; false at the deadline.
bool waitForEvent(Display* d, Window window, int type, XEvent& out, const QElapsedTimer& clock, int timeoutMs) {
  while (true) {
    while (XPending(d) > 0) {
      XNextEvent(d, &out);
      if (out.type == type && out.xany.window == window) return true;
    }
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
  }
}

// Reads and deletes the property; none when it cannot be read.
std::optional<QByteArray> takeProperty(Display* d, Window window, Atom property, Atom* typeOut) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* raw = nullptr;
  // Length in 32-bit units: ask for everything at once.
  if (XGetWindowProperty(d, window, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                         &remaining, &raw) != Success) {
    return std::nullopt;
  }
  XDataPtr data(raw);
  if (typeOut != nullptr) *typeOut = type;
  if (format != 8) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(data.get()), static_cast<qsizetype>(count));
}

}  // namespace

std::optional<QString> readX11ClipboardText(int timeoutMs) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  Display* d = display.get();
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  const Atom target = XInternAtom(d, "PELLORIN_SELECTION", False);
  if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;

  WindowHandle window(d, XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0));
  XSelectInput(d, window.get(), PropertyChangeMask);
  QElapsedTimer clock;
  clock.start();
  XConvertSelection(d, clipboard, utf8, target, window.get(), CurrentTime);
  XFlush(d);

  XEvent event;
  if (!waitForEvent(d, window.get(), SelectionNotify, event, clock, timeoutMs)) return std::nullopt;
  if (event.xselection.property == None) return std::nullopt;  // the owner offers no UTF-8 text
  Atom type = None;
  auto first = takeProperty(d, window.get(), target, &type);
  XFlush(d);
  if (!first) return std::nullopt;
  if (type != incr) return QString::fromUtf8(*first);

  // Incremental transfer: each new value of the property is the next
  // chunk; an empty one ends it.
  QByteArray all;
  while (true) {
    if (!waitForEvent(d, window.get(), PropertyNotify, event, clock, timeoutMs)) return std::nullopt;
    if (event.xproperty.atom != target || event.xproperty.state != PropertyNewValue) continue;
    auto chunk = takeProperty(d, window.get(), target, nullptr);
    XFlush(d);
    if (!chunk) return std::nullopt;
    if (chunk->isEmpty()) break;
    all += *chunk;
  }
  return QString::fromUtf8(all);
}

}  // namespace pellorin::host
