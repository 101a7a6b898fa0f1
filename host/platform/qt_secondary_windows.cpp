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
  runApp(*w->engine, *w->window);
  const int id = nextId_++;
  windows_.insert(id, w);
  if (!hidden) w->window->show();
  return id;
}

bool QtSecondaryWindows::showWindow(int id) {
  const auto it = windows_.constFind(id);
  if (it == windows_.constEnd()) return false;
  QMainWindow* window = (*it)->window.get();
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

}  // namespace pellorin::host
