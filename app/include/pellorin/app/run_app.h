// The entry the host program calls to run the application code in a window.
//
// Usage (host/main.cpp):
//   pellorin::Application qtApp(argc, argv);          // instead of QApplication
//   ... register the platform services (platform_services.h) ...
//   QMainWindow window;
//   pellorin::AppEngine engine(launchArguments);      // app_engine.h
//   pellorin::runApp(engine, window);
//   window.setWindowTitle(QStringLiteral("Pellorin"));
//   window.show();
//   return qtApp.exec();
//
// runApp decides from the engine's arguments whether the window is the main
// window or the instant-sanitize pop-up, opens the crash zone (once per
// process), starts the window's configuration and the stale OCR file sweep
// (once per process), and builds the root view into the window. It returns
// once the root is built; nothing it does blocks on the desktop.
#pragma once

#include <QApplication>

class QMainWindow;

namespace pellorin {

class AppEngine;

void runApp(AppEngine& engine, QMainWindow& window);

// The application object: a QApplication whose event delivery records an
// exception escaping an event handler in the crash log instead of ending
// the process (see the crash zone).
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pellorin
