// Runs widget tests inside the application object the program uses (so an
// exception out of an event handler reaches the crash zone as it would
// there), with the tests' own data folders.
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "pellorin/app/run_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery runs the program at build time, without ctest's
  // environment: never reach for a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pellorin::Application app(argc, argv);
  pellorin::Application::setApplicationName(QStringLiteral("pellorin-tests"));
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
