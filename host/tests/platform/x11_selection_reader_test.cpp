/*
 * Runs readX11ClipboardText against a real X server. A SelectionOwner opens its own connection,
 * takes CLIPBOARD with a 1x1 window and answers requests from a background thread. It either
 * writes its bytes as UTF8_STRING onto the requestor's property or swallows every request when
 * hang is set. The test checks that non-ASCII text arrives intact and that a silent owner makes
 * the read give up.
 */
#include "platform/x11_selection_reader.h"

#include <X11/Xatom.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/x11_handles.h"

namespace pellorin::host {
namespace {

// Owns CLIPBOARD on a connection of its own and answers requests for
// UTF8_STRING with `text`, or never answers when `hang` is set.
class SelectionOwner {
 public:
  SelectionOwner(QByteArray text, bool hang) : text_(std::move(text)), hang_(hang) {
    display_.reset(XOpenDisplay(nullptr));
    Display* d = display_.get();
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), window_, CurrentTime);
    // Syncing before the thread starts makes the ownership known to the server before any reader
    // can ask for it.
    XSync(d, False);
    thread_ = std::thread([this] { serve(); });
  }
  ~SelectionOwner() {
    // The serve loop checks stop_ once per pass, at most one 2 ms sleep away, so join returns
    // promptly; the window is destroyed only after the thread has stopped using the display.
    stop_ = true;
    thread_.join();
    XDestroyWindow(display_.get(), window_);
  }

 private:
  void serve() {
    Display* d = display_.get();
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    while (!stop_) {
      while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        // With hang set the request is consumed and never answered, so the reader gets no
        // SelectionNotify and can end only by its own timeout.
        if (e.type != SelectionRequest || hang_) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // None in the reply tells the requestor that any target other than UTF8_STRING was
        // refused.
        reply.xselection.property = None;
        if (r.target == utf8) {
          XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.constData()), static_cast<int>(text_.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(d, r.requestor, False, 0, &reply);
        XFlush(d);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  DisplayPtr display_;
  Window window_ = 0;
  QByteArray text_;
  bool hang_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

bool haveDisplay() {
  DisplayPtr d(XOpenDisplay(nullptr));
  return static_cast<bool>(d);
}

TEST(X11SelectionReader, ReadsTheOwnersTextAndGivesUpOnAHungOwner) {
  if (!haveDisplay()) GTEST_SKIP() << "needs an X server (the CI step runs it under Xvfb)";
  {
    // Each owner lives in its own scope, so the first has stopped and destroyed its window before
    // the second takes CLIPBOARD.
    SelectionOwner owner(QByteArray("Grüße, 4111 1111 1111 1111"), false);
    EXPECT_EQ(readX11ClipboardText(2000), QStringLiteral("Grüße, 4111 1111 1111 1111"));
  }
  {
    SelectionOwner owner(QByteArray("never sent"), true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(readX11ClipboardText(300), std::nullopt);
    // The read was given 300 ms; the 2000 ms bound leaves slack yet shows it did not wait on the
    // hung owner.
    EXPECT_LT(clock.elapsed(), 2000);
  }
}

}  // namespace
}  // namespace pellorin::host
