#include "platform/qt_secondary_windows.h"

#include <QMainWindow>

#include "pellorin/app/app_engine.h"
#include "pellorin/app/run_app.h"

namespace pellorin::host {

struct QtSecondaryWindows::Window {
  std::unique_ptr<QMainWindow> window;
  std::unique_ptr<AppEngine> engine;
  ~Window() {
    // The widgets go before the engine whose providers they watch.
    window.reset();
    engine.reset();
  }
};

QtSecondaryWindows::QtSecondaryWindows() = default;
QtSecondaryWindows::~QtSecondaryWindows() = default;

int QtSecondaryWindows::createWindow(const QString& argument, bool hidden) {
  auto w = std::make_shared<Window>();
  w->engine = std::make_unique<AppEngine>(QStringList{QLatin1String(AppEngine::kPopupArgument), argument});
  w->window = std::make_unique<QMainWindow>();
  w->window->setObjectName(QStringLiteral("secondaryWindow"));
  // Closing only hides: the engine keeps its state for the next show, as
  // the pop-up expects, and closing it must not end the application.
  w->window->setAttribute(Qt::WA_QuitOnClose, false);
  const int id = nextId_++;
  w->engine->setWindowId(id);
  runApp(*w->engine, *w->window);
  windows_.insert(id, w);
  if (!hidden) w->window->show();
  return id;
}

bool QtSecondaryWindows::showWindow(int id) {
  const auto it = windows_.constFind(id);
  if (it == windows_.constEnd()) return false;
  QMainWindow* window = (*it)->window.get();
  window->show();
  // The window service raises and focuses it and says again what Qt does
  // not (a window shown anew has lost its window-manager states).
  if (WindowManagerService* wm = PlatformServices::instance().windowManager(); wm != nullptr && window->windowHandle()) {
    wm->show(window->windowHandle());
  } else {
    window->raise();
  }
  window->activateWindow();
  return true;
}

}  // namespace pellorin::host
