// Runs the X11 tests in the program's application object. Without an X
// server the tests skip themselves instead of Qt aborting on a missing
// display (ctest runs every label by default).
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "pellorin/app/run_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  pellorin::Application app(argc, argv);
  pellorin::Application::setApplicationName(QStringLiteral("pellorin-tests"));
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
