// The pellorin process's own main window and engine, for the tests that run
// inside that process (window_test_main.cpp starts it). Both are null when
// the tests run without an X server; such tests skip themselves.
#pragma once

class QMainWindow;

namespace pellorin {
class AppEngine;
}

namespace pellorin::testing {

struct WindowUnderTest {
  AppEngine* engine = nullptr;
  QMainWindow* window = nullptr;
};

// Set once by the test program before the tests run; GUI thread only.
[[nodiscard]] WindowUnderTest& windowUnderTest();

}  // namespace pellorin::testing
