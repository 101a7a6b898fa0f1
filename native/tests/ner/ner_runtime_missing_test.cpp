// ONNX Runtime is opened at run time, from beside the engine first: without
// a usable runtime the engine still loads and works, and only name
// recognition is unavailable. Each case puts the engine (with the test
// model built in) in a folder of its own, with or without a runtime beside
// it, and asks a fresh process (ner_runtime_probe) what it can do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string templ = (fs::temp_directory_path() / "pellorin-ort-XXXXXX").string();
    path = fs::canonical(::mkdtemp(templ.data()));
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The probe's one line of output for the engine at `engine`.
std::string probe(const fs::path& engine, const fs::path& scratch) {
  const fs::path out = scratch / "probe.out";
  std::string probe_path = NER_RUNTIME_PROBE_PATH;
  std::string engine_path = engine.string();
  char* argv[] = {probe_path.data(), engine_path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, probe_path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe status " << status;
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kWithNames = "available 1 status 0 markdown [NAME_1] wrote to [EMAIL_1]\n";
const std::string kWithoutNames = "available 0 status 0 markdown Alice Smith wrote to [EMAIL_1]\n";
// A model that is built in but could not be loaded fails the call: "no
// names" would claim the text has none.
const std::string kLoadFailed = "available 0 status 99 markdown (none)\n";

TEST(OnnxRuntimeAtRunTime, OnlyNameRecognitionDependsOnIt) {
  const fs::path model_engine = NER_TEST_ENGINE_PATH;
  const fs::path broken_engine = NER_BROKEN_ENGINE_PATH;
  const fs::path runtime = model_engine.parent_path() / "libonnxruntime.so.1";
  struct Case {
    const char* name;
    const fs::path& engine;
    bool copy_runtime;
    const char* runtime_content;  // a file in the runtime's place instead of a copy; nullptr: none
    std::string expected;
  };
  const Case cases[] = {
      {"runtime beside the engine", model_engine, true, nullptr, kWithNames},
      {"no runtime anywhere", model_engine, false, nullptr, kWithoutNames},
      {"a runtime that is no library", model_engine, false, "not a shared object", kWithoutNames},
      {"a model the runtime cannot load", broken_engine, true, nullptr, kLoadFailed},
      {"a model, but no runtime to load it", broken_engine, false, nullptr, kWithoutNames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path copy = dir.path / c.engine.filename();
    fs::copy_file(c.engine, copy);
    if (c.copy_runtime) fs::copy_file(runtime, dir.path / runtime.filename());
    if (c.runtime_content != nullptr) std::ofstream(dir.path / runtime.filename()) << c.runtime_content;
    EXPECT_EQ(probe(copy, dir.path), c.expected);
  }
}

}  // namespace
