// Runs the tests inside the pellorin process itself (host/pellorin_process.h):
// the real main window with its platform services, file dialogs, engine and
// text recognition, on the X server that scripts/x11_session.sh starts. The
// tests run from the event loop once the window is up, and the process ends
// with their result; a crash of the program is a crash of the test.
//
// Without an X server, and when ctest only lists the tests, there is no
// window and every test skips itself.
#include <QCoreApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "pellorin_process.h"
#include "window_under_test.h"

// In the sanitizer build: a dangling pointer followed inside Qt's own
// (uninstrumented) library goes unseen by AddressSanitizer, and its
// quarantine keeps freed memory unused, so the program would live on where
// the user's crashes. Without the quarantine it crashes here as it does
// there. ASAN_OPTIONS still sets every other option; other builds never
// call this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

namespace pellorin::testing {

WindowUnderTest& windowUnderTest() {
  static WindowUnderTest current;
  return current;
}

}  // namespace pellorin::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests) || qEnvironmentVariableIsEmpty("DISPLAY")) return RUN_ALL_TESTS();
  // The user's settings, caches and shared files stay out of reach.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    qputenv(folder, home.filePath(QString::fromLatin1(folder)).toLocal8Bit());
  }
  return pellorin::host::runPellorin(argc, argv, [](pellorin::AppEngine& engine, QMainWindow& window) {
    QTimer::singleShot(0, &window, [&engine, &window] {
      pellorin::testing::windowUnderTest() = {&engine, &window};
      const int failed = RUN_ALL_TESTS();
      pellorin::testing::windowUnderTest() = {};
      QCoreApplication::exit(failed);
    });
  });
}
