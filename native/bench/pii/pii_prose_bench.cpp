// The text path as a user meets it: each figure from a fresh process.
//
//   build/release/bin/pii_prose_bench              # every figure, best of 3 processes
//   build/release/bin/pii_prose_bench --repeat 5   # best of 5
//   build/release/bin/pii_prose_bench --quick      # 1 and 20 MiB of prose only
//
// For a profiler, one corpus to a file and one child over it:
//   pii_prose_bench --write prose 20 /tmp/p20
//   perf record -g pii_prose_bench --child path /tmp/p20 0
//
// Corpora, each built once by a short-lived child and written to a
// temporary folder that each measuring child reads (so a child's peak
// memory holds the text once, and nothing of its making):
//   prose      the licence texts and copyright files of this machine
//              (machine_prose.h) with one personal value put in about every
//              250 bytes (mix_pii);
//   generated  the synthetic business text of pii_corpus.h.
//
// For each corpus and size a child process (this program again, with
// --child) reports:
//   first      the first run_pipeline call of the process: one-time set-up
//              (pattern compilation, Unicode data) and first-touch memory
//              included, as when a user opens a document in a fresh app;
//              the engine starts that set-up on a thread of its own when it
//              is loaded, so a call right after start waits for the rest of
//              it;
//   settled    (1 and 20 MiB) the first call of a process in which the
//              set-up had finished, as when the application loaded the
//              engine a moment before the first document;
//   warm       the best of the later calls in the same process;
//   peak       the process's peak resident size after the first call
//              (getrusage), as a multiple of the text size; the text itself
//              and the program's own resident size count; "call adds" is
//              the growth of the peak during the call, as a multiple of the
//              text size;
// and, in processes of their own over the same text, two floors: one bare
// PCRE2-JIT pass of the e-mail pattern, and a plain copy of the text into a
// new string. Options are the app's defaults (headers and footers, layout
// repair, character-estimate tokens) with every category on in tokens mode.
// The default allocator is used as it is: no tuning of the process's heap.
//
// The machine may be shared: every figure is the best of --repeat processes,
// and each path figure comes with the CPU time (user + system) of the call
// beside the wall-clock time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/wavefront.h"
#include "engine_warm_up.h"
#include "machine_prose.h"
#include "pii/detect_pii.h"
#include "pii/pii_catalog.h"
#include "pii_corpus.h"
#include "pipeline.h"

#include "pellorin_common/user_pattern_search.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;
constexpr std::uint32_t kAllCategories = 0x1FFEFFFFu;  // every detector, no partial masks: tokens mode

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// CPU time of this process (user and system), which a busy machine
// inflates far less than the wall-clock time.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double peak_rss_bytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) * 1024.0;  // KiB on Linux
}

bool write_corpus(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

pellorin::PipelineOptions app_defaults() {
  pellorin::PipelineOptions o;
  o.strip_headers_footers = true;
  o.scrub_pii = true;
  o.normalize_layout = true;
  o.pii_mask = kAllCategories;
  o.chunk_budget = 32000;
  return o;
}
constexpr std::uint8_t kCharEstimate = 255;

// --- child: one measurement in this fresh process -------------------------

int child_path(std::string text, int warm_calls, bool settled) {
  if (settled) pellorin::wait_for_engine_warm_up();
  const std::size_t size = text.size();
  const pellorin::PipelineOptions options = app_defaults();
  const double before = peak_rss_bytes();
  pellorin::DocumentInput input{pellorin::DocumentInput::Kind::Text, std::move(text)};
  const double cpu_start = cpu_seconds();
  const long faults_start = minor_faults();
  auto t = Clock::now();
  auto out = pellorin::run_pipeline(std::move(input), options, kCharEstimate);
  const double first = seconds_since(t);
  const double first_cpu = cpu_seconds() - cpu_start;
  const long first_faults = minor_faults() - faults_start;
  if (!out) {
    std::fprintf(stderr, "sanitize failed: %s\n", out.error().message.c_str());
    return 1;
  }
  const double peak = peak_rss_bytes();
  const std::uint32_t redactions = out->redactions;
  // The later calls read the text the first call hands back, so no second
  // copy of it stood in memory during the first.
  const std::string keep = std::move(out->source_text);
  out = {};
  input = {};
  double warm = std::numeric_limits<double>::infinity();
  double warm_cpu = std::numeric_limits<double>::infinity();
  for (int i = 0; i < warm_calls; ++i) {
    pellorin::DocumentInput again{pellorin::DocumentInput::Kind::Text, keep};
    const double c = cpu_seconds();
    t = Clock::now();
    auto r = pellorin::run_pipeline(std::move(again), options, kCharEstimate);
    warm = std::min(warm, seconds_since(t));
    warm_cpu = std::min(warm_cpu, cpu_seconds() - c);
    if (!r || r->redactions != redactions) {
      std::fprintf(stderr, "warm call differs from the first\n");
      return 1;
    }
  }
  std::printf(
      "bytes=%zu first=%.6f warm=%.6f first_cpu=%.6f warm_cpu=%.6f peak=%.0f before=%.0f redactions=%u faults=%ld\n",
      size, first, warm_calls > 0 ? warm : 0.0, first_cpu, warm_calls > 0 ? warm_cpu : 0.0, peak, before, redactions,
      first_faults);
  return 0;
}


int child_email(const std::string& text) {
  const std::string_view pattern = pellorin::pattern_text(pellorin::PiiKind::Email);
  int err = 0;
  PCRE2_SIZE err_offset = 0;
  pellorin::common::Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                    pattern.size(), PCRE2_UTF | PCRE2_UCP, &err,
                                                    &err_offset, nullptr));
  if (!code || pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) != 0) return 1;
  pellorin::common::Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  auto pass = [&] {
    std::size_t matches = 0;
    PCRE2_SIZE from = 0;
    while (pcre2_jit_match(code.get(), subject, text.size(), from, 0, data.get(), nullptr) > 0) {
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
      ++matches;
      from = ov[1] > ov[0] ? ov[1] : ov[0] + 1;
    }
    return matches;
  };
  auto t = Clock::now();
  const std::size_t matches = pass();
  const double first = seconds_since(t);
  t = Clock::now();
  (void)pass();
  const double warm = seconds_since(t);
  std::printf("bytes=%zu first=%.6f warm=%.6f matches=%zu\n", text.size(), first, warm, matches);
  return 0;
}

int child_copy(const std::string& text) {
  auto t = Clock::now();
  std::string a = text;
  const double first = seconds_since(t);
  a = {};
  t = Clock::now();
  std::string b = text;
  const double warm = seconds_since(t);
  std::printf("bytes=%zu first=%.6f warm=%.6f check=%d\n", text.size(), first, warm, b[b.size() / 2]);
  return 0;
}

// Reads the corpus the parent wrote, into a string of exactly its size, so
// the child's peak holds the text once and nothing of its making.
std::string read_corpus(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return {};
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  text.resize(got);
  return text;
}

int run_child(std::string_view what, const char* corpus_path, int warm_calls) {
  std::string text = read_corpus(corpus_path);
  if (text.empty()) return 2;
  if (what == "path") return child_path(std::move(text), warm_calls, false);
  if (what == "settled") return child_path(std::move(text), warm_calls, true);
  if (what == "email") return child_email(text);
  if (what == "copy") return child_copy(text);
  return 1;
}

// --- parent: spawns the children and takes the best of each --------------

struct Figures {
  double bytes = 0, first = 0, warm = 0, first_cpu = 0, warm_cpu = 0, peak = 0, before = 0;
  bool ok = false;
};

double field(const std::string& line, const char* key) {
  const std::string k = std::string(" ") + key + "=";
  const std::string padded = " " + line;
  const std::size_t at = padded.find(k);
  return at == std::string::npos ? 0.0 : std::strtod(padded.c_str() + at + k.size(), nullptr);
}

std::string self_path() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Runs one child and reads its single line of figures.
Figures spawn(const std::string& self, const char* what, const std::string& corpus, int warm_calls) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string w = std::to_string(warm_calls);
    execl(self.c_str(), self.c_str(), "--child", what, corpus.c_str(), w.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string line;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) line.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Figures f;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  f.bytes = field(line, "bytes");
  f.first = field(line, "first");
  f.warm = field(line, "warm");
  f.first_cpu = field(line, "first_cpu");
  f.warm_cpu = field(line, "warm_cpu");
  f.peak = field(line, "peak");
  f.before = field(line, "before");
  return f;
}

// The corpus is made by a child of its own, so this process stays small:
// a child inherits the peak resident size of the process it was forked
// from (Linux keeps it across exec), which would inflate its own figure.
bool write_in_child(const std::string& self, const char* kind, std::size_t mib, const std::string& path) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const std::string m = std::to_string(mib);
    execl(self.c_str(), self.c_str(), "--write", kind, m.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Figures best_of(int repeat, const std::string& self, const char* what, const std::string& corpus, int warm_calls) {
  Figures best;
  for (int i = 0; i < repeat; ++i) {
    const Figures f = spawn(self, what, corpus, warm_calls);
    if (!f.ok) return f;
    if (!best.ok) {
      best = f;
      continue;
    }
    best.first = std::min(best.first, f.first);
    best.warm = std::min(best.warm, f.warm);
    best.first_cpu = std::min(best.first_cpu, f.first_cpu);
    best.warm_cpu = std::min(best.warm_cpu, f.warm_cpu);
    if (f.peak < best.peak) {  // peak and the figure before the call from the same process
      best.peak = f.peak;
      best.before = f.before;
    }
  }
  return best;
}

double rate(double bytes, double seconds) { return seconds > 0 ? bytes / 1e6 / seconds : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) return run_child(argv[2], argv[3], std::atoi(argv[4]));
  if (argc >= 5 && std::strcmp(argv[1], "--write") == 0) {
    const std::size_t mib = std::strtoul(argv[3], nullptr, 10);
    std::string text;
    if (std::string_view(argv[2]) == "prose") {
      const std::string prose = pellorin_bench::read_machine_prose();
      if (prose.empty()) return 2;
      text = pellorin_bench::mix_pii(prose, mib * kMiB);
    } else {
      text = pellorin_bench::make_pii_corpus(mib * kMiB);
    }
    return write_corpus(argv[4], text) ? 0 : 1;
  }

  int repeat = 3;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
  }
  const std::string self = self_path();
  char dir_template[] = "/tmp/pii_prose_bench.XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  std::printf("text path, app default options, every category in tokens mode; best of %d fresh processes; "
              "scans of large texts on up to %u threads\n",
              repeat, pellorin::usable_threads(pellorin::kMaxScanThreads));
  std::printf("%-10s %5s %10s %10s %10s %10s %10s %10s %11s\n", "corpus", "MiB", "first ms", "warm ms", "first MB/s",
              "warm MB/s", "peak/text", "call adds", "e-mail MB/s");

  std::map<std::string, Figures> path;
  struct Size {
    const char* kind;
    std::size_t mib;
  };
  std::vector<Size> sizes = {{"prose", 1}, {"prose", 20}};
  if (!quick) sizes.insert(sizes.end(), {{"prose", 10}, {"prose", 100}, {"generated", 10}, {"generated", 100}});
  for (const Size& s : sizes) {
    const std::string corpus = std::string(dir) + "/" + s.kind + "-" + std::to_string(s.mib);
    if (!write_in_child(self, s.kind, s.mib, corpus)) {
      std::fprintf(stderr, "cannot make the %s corpus (for prose: /usr/share/common-licenses, "
                   "/usr/share/doc/*/copyright)\n", s.kind);
      continue;
    }
    // The same number of later calls at every size: "warm" is the best of
    // them, and fewer tries at one size would bias the size ratios.
    const int warm_calls = 4;
    const Figures f = best_of(repeat, self, "path", corpus, warm_calls);
    if (!f.ok) {
      std::printf("%-10s %5zu   (child failed)\n", s.kind, s.mib);
      continue;
    }
    const Figures e = best_of(repeat, self, "email", corpus, 0);
    path[std::string(s.kind) + "/" + std::to_string(s.mib)] = f;
    std::printf("%-10s %5zu %10.1f %10.1f %10.1f %10.1f %9.2fx %9.2fx %11.1f\n", s.kind, s.mib, f.first * 1e3,
                f.warm * 1e3, rate(f.bytes, f.first), rate(f.bytes, f.warm), f.peak / f.bytes,
                (f.peak - f.before) / f.bytes, rate(e.bytes, e.warm));
    std::printf("%-10s %5s %10.1f %10.1f %10.1f %10.1f   (CPU time: user + system)\n", "", "", f.first_cpu * 1e3,
                f.warm_cpu * 1e3, rate(f.bytes, f.first_cpu), rate(f.bytes, f.warm_cpu));
    if (s.mib == 1 || s.mib == 20) {
      const Figures settled = best_of(repeat, self, "settled", corpus, 0);
      std::printf("%-10s %5s %10.1f %10s %10.1f %10s   (first call once the engine's set-up was done)\n", "", "",
                  settled.first * 1e3, "", rate(settled.bytes, settled.first), "");
    }
    if (s.mib == 20) {
      const Figures c = best_of(repeat, self, "copy", corpus, 0);
      std::printf("  floors over the same %zu MiB: bare PCRE2-JIT e-mail pass %.1f MB/s first, %.1f MB/s warm; "
                  "plain copy %.1f MB/s first, %.1f MB/s warm\n",
                  s.mib, rate(e.bytes, e.first), rate(e.bytes, e.warm), rate(c.bytes, c.first), rate(c.bytes, c.warm));
      std::printf("  peak before the call (the text itself) %.2fx, after %.2fx the text size\n", f.before / f.bytes,
                  f.peak / f.bytes);
    }
    std::remove(corpus.c_str());
  }
  rmdir(dir);
  for (const char* kind : {"prose", "generated"}) {
    const auto a = path.find(std::string(kind) + "/10");
    const auto b = path.find(std::string(kind) + "/100");
    if (a == path.end() || b == path.end()) continue;
    std::printf("%s 100 MiB / 10 MiB time: first call %.2fx, warm %.2fx (CPU time: %.2fx, %.2fx)\n", kind,
                b->second.first / a->second.first, b->second.warm / a->second.warm,
                b->second.first_cpu / a->second.first_cpu, b->second.warm_cpu / a->second.warm_cpu);
  }
  return 0;
}
