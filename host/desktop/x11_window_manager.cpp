/*
 * Forwards every window call to QtWindowManager; only on the xcb platform, for Qt::Tool windows,
 * show() also asks for skip-taskbar at once and after 50, 250 and 1000 ms.
 */
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "desktop/x11_window_manager.h"
#include "desktop/x11_input.h"

namespace pellorin::host {

X11WindowManager::X11WindowManager() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) input_ = X11Input::open();
}

X11WindowManager::~X11WindowManager() = default;

void X11WindowManager::show(QWindow* window) {
  qt_.show(window);
  if (window == nullptr || !input_ || window->type() != Qt::Tool) return;
  const auto id = static_cast<Window>(window->winId());
  std::shared_ptr<X11Input> input = input_;
  QPointer<QWindow> alive(window);
  input->skipTaskbar(id);
  for (const int delayMs : {50, 250, 1000}) {
    // The window is the timer context, so its deletion cancels pending timers; the copied
    // shared_ptr keeps the connection alive for those that run.
    QTimer::singleShot(delayMs, window, [input, alive, id] {
      if (alive && alive->isVisible()) input->skipTaskbar(id);
    });
  }
}

}  // namespace pellorin::host
