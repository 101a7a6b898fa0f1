// Runs the tests inside a QGuiApplication (offscreen), which drawing the
// test documents' text needs, with the user's folders kept out of reach.
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pellorin-tests"));
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
