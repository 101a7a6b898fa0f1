// Extraction throughput of the document readers against the tools people
// use for the same job, on the same files, in one run:
//
//   DOCX (about 5 MB)       extract_document   vs  pandoc -t plain
//   EPUB (20 chapters)      extract_document   vs  pandoc -t plain
//   CSV (20,000 rows)       extract_document   vs  pandoc -f csv -t plain
//   XLSX (5,000 rows)       extract_document   vs  openpyxl (read-only, values)
//
//   native/bench/readers/run_bench.sh      (makes the inputs, then runs this)
//
// The peers run as programs, process start included, as a user runs them,
// once each (pandoc takes minutes on the DOCX).
// Our reader caps tables at 5,000 rows, so on the CSV it converts a quarter
// of what pandoc does; the figure is still the time to get the document's
// text, which is what the comparison is about.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "readers/extract_document.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with its output discarded; false if it failed.
bool run_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void extract(benchmark::State& state, const std::string& bytes) {
  std::size_t chars = 0;
  for (auto _ : state) {
    auto doc = pellorin::extract_document({pellorin::DocumentInput::Kind::Bytes, bytes});
    if (!doc) {
      state.SkipWithError(doc.error().message.c_str());
      return;
    }
    chars = doc->text.size();
    benchmark::DoNotOptimize(doc->text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["text_bytes"] = static_cast<double>(chars);
}

void peer(benchmark::State& state, const std::vector<std::string>& argv, std::size_t input_size) {
  for (auto _ : state) {
    if (!run_program(argv)) {
      state.SkipWithError(("failed: " + argv[0]).c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input_size));
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir_env = std::getenv("PELLORIN_READERS_BENCH_INPUTS");
  if (dir_env == nullptr) {
    std::fprintf(stderr, "Set PELLORIN_READERS_BENCH_INPUTS to the folder make_bench_inputs.py wrote.\n");
    return 2;
  }
  const fs::path dir(dir_env);
  static const std::string openpyxl_read =
      "import openpyxl, sys\n"
      "wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)\n"
      "for ws in wb.worksheets:\n"
      "    for row in ws.iter_rows(values_only=True): pass\n";
  struct Input {
    const char* name;
    std::vector<std::string> peer;
  };
  const Input inputs[] = {
      {"docx", {"pandoc", "-f", "docx", "-t", "plain", "--wrap=none"}},
      {"epub", {"pandoc", "-f", "epub", "-t", "plain", "--wrap=none"}},
      {"csv", {"pandoc", "-f", "csv", "-t", "plain", "--wrap=none"}},
      {"xlsx", {"/usr/bin/python3", "-c", openpyxl_read}},
  };
  static std::vector<std::string> files;  // outlive the registered benchmarks
  files.reserve(4);
  for (const Input& in : inputs) {
    const fs::path path = dir / (std::string("bench.") + in.name);
    if (!fs::exists(path)) {
      std::fprintf(stderr, "missing %s\n", path.c_str());
      return 2;
    }
    files.push_back(read_file(path));
    const std::string& bytes = files.back();
    benchmark::RegisterBenchmark((std::string("extract_document/") + in.name).c_str(),
                                 [&bytes](benchmark::State& s) { extract(s, bytes); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    std::vector<std::string> command = in.peer;
    command.push_back(path.string());
    const std::string peer_name = std::string(in.peer[0] == "pandoc" ? "pandoc" : "openpyxl") + "/" + in.name;
    const std::size_t size = bytes.size();
    benchmark::RegisterBenchmark(peer_name.c_str(),
                                 [command, size](benchmark::State& s) { peer(s, command, size); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
