// Runs widget tests inside a QApplication (offscreen in ctest).
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pellorin-tests"));
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
