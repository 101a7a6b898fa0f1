// A crash of the program must leave no core dump: its memory holds the
// documents the user opened. The real program is started as a user starts
// it, with every core the kernel would write allowed, and killed by a
// signal whose default action is to dump core.
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pellorin_common/no_core_dumps.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The "Max core file size" line of /proc/<pid>/limits: {soft, hard} as
// written there, or nullopt once the process is gone.
std::optional<std::pair<std::string, std::string>> coreLimitOf(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    std::istringstream fields(line.substr(sizeof "Max core file size" - 1));
    std::string soft, hard;
    fields >> soft >> hard;
    return std::pair{soft, hard};
  }
  return std::nullopt;
}

struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("pellorin-core-test-" + std::to_string(::getpid()));
  ScratchDir() { fs::create_directories(path); }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

TEST(NoCoreDumps, TheHelperTurnsOffBothWaysToACore) {
  ASSERT_TRUE(pellorin::disable_core_dumps());
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  rlimit core{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  EXPECT_EQ(core.rlim_cur, 0u);
  EXPECT_EQ(core.rlim_max, 0u);
}

TEST(NoCoreDumps, TheProgramKilledAfterStartLeavesNoCore) {
  rlimit core{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  if (core.rlim_max == 0) GTEST_SKIP() << "this environment allows no core files at all";
  core.rlim_cur = core.rlim_max;
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &core), 0);

  const ScratchDir scratch;
  const fs::path& dir = scratch.path;
  // A core named by a plain pattern lands in the working directory.
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "PELLORIN_QUIT_AFTER_FIRST_FRAME=1",
                               "HOME=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                               "XDG_RUNTIME_DIR=" + dir.string()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.starts_with("ASAN_OPTIONS=") || entry.starts_with("UBSAN_OPTIONS=") || entry.starts_with("PATH="))
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = PELLORIN_PROGRAM_PATH;
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
  ASSERT_EQ(::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()), 0);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  ::posix_spawn_file_actions_destroy(&actions);

  // Until its start-up has run; the program quits by itself after its first
  // frame, which ends the wait either way.
  bool limited = false;
  int status = 0;
  while (!limited) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    const auto limit = coreLimitOf(pid);
    limited = limit && limit->first == "0" && limit->second == "0";
    if (!limited) std::this_thread::yield();
  }
  ASSERT_TRUE(limited) << "the program ran without turning core dumps off";
  // Other users' programs see a process that is not dumpable as root's.
  if (::getuid() != 0) {
    struct stat info {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(pid)).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u) << "the program is still dumpable";
  }
  ASSERT_EQ(::kill(pid, SIGABRT), 0);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_FALSE(WCOREDUMP(status));
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().rfind("core", 0), std::string::npos) << entry.path();
}

}  // namespace
