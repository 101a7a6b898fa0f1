// The program must end cleanly however its windows are closed. Each case
// starts the real pellorin on the X server that scripts/x11_session.sh runs
// (Xvfb with openbox), presses the global hot key through XTest so the
// instant-sanitize pop-up opens, closes the pop-up one way and the main
// window another, and expects exit status 0. A pop-up closed through the
// window manager used to outlive main() and crash the process (status 139)
// in static destruction.
//
// Without an X server every case skips itself.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11_handles.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pellorin::host::DisplayPtr;
using pellorin::host::XDataPtr;

enum class Close {
  none,         // the window stays open
  escape,       // the pop-up's own key
  altF4,        // openbox's binding, typed
  windowMenu,   // the window manager's close request, as its title-bar x sends it
  quitShortcut  // Ctrl+Q, the main window's Quit
};

const char* nameOf(Close c) {
  switch (c) {
    case Close::none: return "left open";
    case Close::escape: return "Escape";
    case Close::altF4: return "Alt+F4";
    case Close::windowMenu: return "the title bar's close";
    case Close::quitShortcut: return "Ctrl+Q";
  }
  return "?";
}

struct Scratch {
  fs::path path = fs::temp_directory_path() / ("pellorin-quit-test-" + std::to_string(::getpid()));
  Scratch() {
    fs::remove_all(path);
    fs::create_directories(path / "config" / "pellorin");
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The X side of the test: finds the program's windows among those the
// window manager manages, types through XTest and asks the window manager
// to close or activate a window, as a user's clicks would.
class Desktop {
 public:
  Desktop() : display_(XOpenDisplay(nullptr)) {
    // A window can go between listing it and reading its title: such a read
    // fails (BadWindow) and the window counts as absent, where Xlib's own
    // handler would end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  [[nodiscard]] bool ok() const { return display_ != nullptr; }

  // The managed top-level window of `pid` whose title starts with `title`
  // (Qt adds the program's name to a window's own); 0 when there is none
  // (not yet mapped, or withdrawn).
  Window find(pid_t pid, const std::string& title) {
    Display* d = display_.get();
    XSync(d, False);
    for (Window w : property<Window>(DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
      const std::vector<long> owner = property<long>(w, "_NET_WM_PID", XA_CARDINAL);
      if (owner.empty() || owner.front() != pid) continue;
      if (titleOf(w).starts_with(title)) return w;
    }
    return 0;
  }

  Window active() {
    const std::vector<Window> a = property<Window>(DefaultRootWindow(display_.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return a.empty() ? 0 : a.front();
  }

  // Asks the window manager to focus `w`, as a task bar does.
  void activate(Window w) { rootMessage(w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0}); }

  // The window manager's close: what its title-bar x does (a delete
  // request to the client).
  void closeThroughWindowManager(Window w) { rootMessage(w, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0}); }

  void chord(std::initializer_list<KeySym> keys) {
    Display* d = display_.get();
    for (KeySym k : keys) XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), True, CurrentTime);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    XSync(d, False);
  }

 private:
  template <typename T>
  std::vector<T> property(Window w, const char* name, Atom type) {
    Display* d = display_.get();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actualType, &format, &count,
                           &after, &raw) != Success) {
      return {};
    }
    const XDataPtr data(raw);
    if (data == nullptr || format != 32) return {};
    // Format-32 properties come as longs, whatever the item type.
    const auto* items = reinterpret_cast<const long*>(data.get());
    std::vector<T> out;
    for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<T>(items[i]));
    return out;
  }

  std::string titleOf(Window w) {
    Display* d = display_.get();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actualType, &format, &count, &after,
                           &raw) != Success) {
      return {};
    }
    const XDataPtr data(raw);
    return data != nullptr && format == 8 ? std::string(reinterpret_cast<const char*>(data.get()), count) : std::string();
  }

  void rootMessage(Window w, const char* type, std::initializer_list<long> values) {
    Display* d = display_.get();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, type, False);
    e.xclient.format = 32;
    int i = 0;
    for (long v : values) e.xclient.data.l[i++] = v;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
  }

  DisplayPtr display_;
};

// The program, started as a user starts it, with settings of its own in
// which the introduction was already seen.
class Program {
 public:
  explicit Program(const fs::path& home) : log_(home / "stderr.txt") {
    std::ofstream(home / "config" / "pellorin" / "pellorin.ini")
        << "[General]\ncom.pellorin.onboarding_completed=bool:true\n";
    std::vector<std::string> env{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                                 "XDG_CACHE_HOME=" + (home / "cache").string(),
                                 "XDG_DATA_HOME=" + (home / "data").string(), "QT_QPA_PLATFORM=xcb"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      for (const char* kept : {"DISPLAY=", "XDG_RUNTIME_DIR=", "XDG_SESSION_TYPE=", "PATH=", "ASAN_OPTIONS=",
                               "UBSAN_OPTIONS=", "LSAN_OPTIONS="}) {
        if (entry.starts_with(kept)) env.push_back(entry);
      }
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = PELLORIN_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }

  // The wait status once the process has ended within the timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
    waitFor(
        [this] {
          int status = 0;
          if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
          return status_.has_value();
        },
        timeout);
    return status_;
  }

  [[nodiscard]] std::string log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path log_;
  pid_t pid_ = 0;
  std::optional<int> status_;
};

struct Case {
  bool openPopup;
  Close popup;
  Close main;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << (c.openPopup ? std::string("pop-up closed by ") + nameOf(c.popup) : std::string("no pop-up"))
      << ", main window closed by " << nameOf(c.main);
}

class QuitTest : public ::testing::TestWithParam<Case> {};

constexpr auto kStartTimeout = 60s;

// Focuses `w` through the window manager and waits until it has the focus.
bool focus(Desktop& desktop, Window w) {
  return waitFor(
      [&] {
        if (desktop.active() == w) return true;
        desktop.activate(w);
        std::this_thread::sleep_for(100ms);
        return desktop.active() == w;
      },
      10s);
}

void closeWindow(Desktop& desktop, Window w, Close how) {
  switch (how) {
    case Close::none:
      return;
    case Close::escape:
      desktop.chord({XK_Escape});
      return;
    case Close::altF4:
      desktop.chord({XK_Alt_L, XK_F4});
      return;
    case Close::windowMenu:
      desktop.closeThroughWindowManager(w);
      return;
    case Close::quitShortcut:
      desktop.chord({XK_Control_L, XK_q});
      return;
  }
}

TEST_P(QuitTest, EndsWithStatusZero) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (label x11)";
  Desktop desktop;
  ASSERT_TRUE(desktop.ok());
  const Case& c = GetParam();
  const Scratch scratch;
  Program program(scratch.path);
  ASSERT_GT(program.pid(), 0) << "could not start " << PELLORIN_PROGRAM_PATH;

  Window mainWindow = 0;
  ASSERT_TRUE(waitFor([&] { return (mainWindow = desktop.find(program.pid(), "Pellorin")) != 0; }, kStartTimeout))
      << "the main window did not appear\n" << program.log();

  if (c.openPopup) {
    ASSERT_TRUE(focus(desktop, mainWindow)) << "the main window did not take the focus";
    // The hot key is grabbed once the application code has started: pressed
    // again until the pop-up shows.
    Window popup = 0;
    ASSERT_TRUE(waitFor(
        [&] {
          desktop.chord({XK_Control_L, XK_Shift_L, XK_s});
          return waitFor([&] { return (popup = desktop.find(program.pid(), "Instant Sanitize")) != 0; }, 3s);
        },
        kStartTimeout))
        << "the hot key opened no pop-up\n" << program.log();
    // The pop-up activates itself once it has shown; until it has, a window
    // focused here may lose the focus to it again, and a key meant for the
    // main window would land in the pop-up.
    ASSERT_TRUE(waitFor([&] { return desktop.active() == popup; }, 10s))
        << "the pop-up did not take the focus as it showed\n" << program.log();
    if (c.popup != Close::none) {
      if (c.popup != Close::windowMenu) {
        ASSERT_TRUE(focus(desktop, popup)) << "the pop-up did not take the focus";
      }
      closeWindow(desktop, popup, c.popup);
      ASSERT_TRUE(waitFor([&] { return desktop.find(program.pid(), "Instant Sanitize") == 0; }, 10s))
          << "the pop-up stayed open after " << nameOf(c.popup);
    }
  }

  if (c.main != Close::windowMenu) {
    ASSERT_TRUE(focus(desktop, mainWindow)) << "the main window did not take the focus";
  }
  closeWindow(desktop, mainWindow, c.main);
  const std::optional<int> status = program.waitForExit(30s);
  ASSERT_TRUE(status.has_value()) << "the program did not end after " << nameOf(c.main) << "\n" << program.log();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << (WIFSIGNALED(*status) ? "killed by signal " + std::to_string(WTERMSIG(*status))
                               : "exit status " + std::to_string(WEXITSTATUS(*status)))
      << "\n" << program.log();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const auto word = [](Close c) {
    switch (c) {
      case Close::none: return "Open";
      case Close::escape: return "Escape";
      case Close::altF4: return "AltF4";
      case Close::windowMenu: return "TitleBarClose";
      case Close::quitShortcut: return "CtrlQ";
    }
    return "";
  };
  const Case& c = info.param;
  return std::string(c.openPopup ? std::string("Popup") + word(c.popup) : std::string("NoPopup")) + "_Main" +
         word(c.main);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfClosing, QuitTest,
    ::testing::Values(
        // One row per way of closing: the pop-up's three, each followed by
        // one of the main window's three; the pop-up still open when the
        // main window closes; no pop-up at all.
        Case{false, Close::none, Close::windowMenu}, Case{true, Close::escape, Close::windowMenu},
        Case{true, Close::altF4, Close::windowMenu}, Case{true, Close::windowMenu, Close::windowMenu},
        Case{true, Close::altF4, Close::altF4}, Case{true, Close::windowMenu, Close::quitShortcut},
        Case{true, Close::escape, Close::altF4}, Case{true, Close::none, Close::windowMenu},
        Case{true, Close::none, Close::quitShortcut}),
    caseName);

}  // namespace
