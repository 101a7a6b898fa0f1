// X11WindowManager: the window service of the X11 desktop: Qt's window
// handling, plus what Qt does not say to the window manager: a tool window
// (the instant-sanitize pop-up) gets no task-bar entry
// (_NET_WM_STATE_SKIP_TASKBAR).
//
// The state can only be asked for once the window manager manages the
// window, which happens some time after show(): the request is sent when
// the window is shown and again shortly after (adding a state twice is
// harmless).
//
// GUI thread only.
#pragma once

#include <memory>

#include "platform/simple_services.h"

namespace pellorin::host {

class X11Input;

class X11WindowManager final : public WindowManagerService {
 public:
  X11WindowManager();
  ~X11WindowManager() override;
  void setSize(QWindow* window, QSize size) override { qt_.setSize(window, size); }
  void center(QWindow* window) override { qt_.center(window); }
  void setAlwaysOnTop(QWindow* window, bool onTop) override { qt_.setAlwaysOnTop(window, onTop); }
  void show(QWindow* window) override;
  void hide(QWindow* window) override { qt_.hide(window); }

 private:
  QtWindowManager qt_;
  std::shared_ptr<X11Input> input_;  // null without an X server
};

}  // namespace pellorin::host
