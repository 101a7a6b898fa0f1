// Runs the tests inside a QGuiApplication (offscreen unless told
// otherwise), for logic that lays out text with the platform's fonts.
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery runs the program without ctest's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("pellorin-tests"));
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
