// Runs the tests inside a QCoreApplication, so QFuture continuations,
// queued signals and QStandardPaths behave as in the application.
#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pellorin-tests"));
  // Keep the tests away from the user's real data folders.
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
