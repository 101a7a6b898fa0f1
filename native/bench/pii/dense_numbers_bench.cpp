// Detection speed over texts made mostly of numbers, against prose, in one
// run: spreadsheets and data exports are what people paste, and they must
// not cost many times what a letter of the same size costs.
//
//   build/release/bin/dense_numbers_bench                                  # everything
//   build/release/bin/dense_numbers_bench --benchmark_filter=Sanitize      # the C interface only
//   build/release/bin/dense_numbers_bench --benchmark_filter='Detector/.*/PHONE'
//
// Each text is 10 MB, generated (deterministic): "prose" the generated
// business text of the other PII benchmarks, "machine_prose" this machine's
// licence texts with values put in (when it has them), then the dense
// kinds: "1 " repeated, dash-separated digit groups, a list of numbers,
// IPv6-like hex runs and a ledger (rows of dates, ids and amounts).
//
// BM_Sanitize runs sanitize_document through the C interface with the
// application's default categories (the real entry, request decoding and
// result strings included); BM_Detector runs one digit-based category alone
// (run_detectors, no preparation). Rates are of wall time: the scans of a
// large text run on several threads. The summary at the end prints MB/s per
// text and its ratio to the prose rate of the same run: for BM_Sanitize the
// median of three repetitions, each row warmed up first, the rows shuffled.
//
// PELLORIN_BASELINE_ENGINE=/path/to/libpellorin_native.so (another build,
// an earlier commit say, copied aside) adds BM_SanitizeBaseline: the same
// calls through that library, loaded beside this one, so the summary sets
// both side by side from one run on one machine load.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench_rng.h"
#include "machine_prose.h"
#include "pellorin/pellorin_native.h"
#include "pellorin_common/pii_categories.h"
#include "pii/detect_pii.h"
#include "pii/pii_catalog.h"
#include "pii_corpus.h"

namespace {

constexpr std::size_t kBytes = 10u * 1000u * 1000u;

using pellorin_bench::BenchRng;

enum Kind : int { kProse, kMachineProse, kDigitsSpaces, kDashGroups, kNumberList, kIpv6Runs, kLedger, kKinds };
constexpr const char* kKindNames[kKinds] = {"prose",      "machine_prose", "digits_spaces", "dash_groups",
                                            "number_list", "ipv6_runs",     "ledger"};

std::string make_text(Kind kind) {
  BenchRng r(0x5EED + static_cast<std::uint64_t>(kind));
  std::string out;
  out.reserve(kBytes + 256);
  switch (kind) {
    case kProse: return pellorin_bench::make_pii_corpus(kBytes);
    case kMachineProse: {
      const std::string prose = pellorin_bench::read_machine_prose();
      return prose.empty() ? std::string() : pellorin_bench::mix_pii(prose, kBytes);
    }
    case kDigitsSpaces:
      while (out.size() < kBytes) out += "1 ";
      break;
    case kDashGroups:
      // "0412-88-93107-5-771-..." with a line break now and then.
      while (out.size() < kBytes) {
        r.append_digits(out, 1 + r.below(6));
        out.push_back(r.below(40) == 0 ? '\n' : '-');
      }
      break;
    case kNumberList:
      // Numbers of one to nine digits, ten to a line, comma-separated.
      while (out.size() < kBytes) {
        for (int i = 0; i < 10; ++i) {
          r.append_digits(out, 1 + r.below(9));
          out += i == 9 ? "\n" : ", ";
        }
      }
      break;
    case kIpv6Runs:
      // Hex groups joined by ":" (and "::" now and then), runs of up to
      // forty groups between spaces.
      while (out.size() < kBytes) {
        const std::size_t groups = 2 + r.below(40);
        for (std::size_t g = 0; g < groups; ++g) {
          r.append_hex(out, 1 + r.below(4));
          out += r.below(8) == 0 ? "::" : ":";
        }
        r.append_hex(out, 1 + r.below(4));
        out.push_back(r.below(5) == 0 ? '\n' : ' ');
      }
      break;
    case kLedger:
      // Rows of a date, a reference, an account id, amounts and a balance,
      // as an export of a bookkeeping program has them.
      while (out.size() < kBytes) {
        out += "2024-";
        out += std::to_string(10 + r.below(3));
        out.push_back('-');
        out += std::to_string(10 + r.below(19));
        out += "  INV-";
        r.append_digits(out, 6);
        out += "  ";
        r.append_digits(out, 8);
        for (int a = 0; a < 3; ++a) {
          out += "  ";
          out += std::to_string(r.below(99999));
          out.push_back('.');
          r.append_digits(out, 2);
        }
        out += "  ";
        out += std::to_string(r.below(100));
        out += "\n";
      }
      break;
    case kKinds: break;
  }
  out.resize(kBytes);
  return out;
}

const std::string& text_of(Kind kind) {
  static std::map<int, std::string> texts;  // benchmarks run on one thread
  auto it = texts.find(kind);
  if (it == texts.end()) it = texts.emplace(kind, make_text(kind)).first;
  return it->second;
}

// The C interface's two functions the benchmark calls, from this build or
// from the baseline library.
struct Engine {
  SanitizeResponseFfi (*sanitize)(const SanitizeRequestFfi*) = nullptr;
  void (*release)(char*) = nullptr;
};

const Engine& baseline_engine() {
  static const Engine engine = [] {
    Engine e;
    const char* path = std::getenv("PELLORIN_BASELINE_ENGINE");
    if (path == nullptr || path[0] == '\0') return e;
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
      std::fprintf(stderr, "baseline engine: %s\n", dlerror());
      return e;
    }
    e.sanitize = reinterpret_cast<SanitizeResponseFfi (*)(const SanitizeRequestFfi*)>(dlsym(lib, "sanitize_document"));
    e.release = reinterpret_cast<void (*)(char*)>(dlsym(lib, "free_string"));
    if (e.sanitize == nullptr || e.release == nullptr) e = {};
    return e;
  }();
  return engine;
}

void sanitize_with(benchmark::State& state, const Engine& engine) {
  const auto kind = static_cast<Kind>(state.range(0));
  const std::string& text = text_of(kind);
  state.SetLabel(kKindNames[kind]);
  if (text.empty()) {
    state.SkipWithError("no text of this kind on this machine");
    return;
  }
  SanitizeRequestFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.text = text.data();
  r.textLength = static_cast<std::uint32_t>(text.size());
  r.stripHeadersFooters = 1;
  r.scrubPii = 1;
  r.normalizeLayout = 1;
  r.tokenizer = 255;
  r.chunkBudget = 32000;
  r.piiMask = pellorin::common::kDefaultPiiMask;
  std::uint32_t redactions = 0;
  for (auto _ : state) {
    SanitizeResponseFfi out = engine.sanitize(&r);
    if (out.status != PELLORIN_STATUS_OK) {
      state.SkipWithError(("status " + std::to_string(out.status)).c_str());
      return;
    }
    redactions = out.redactions;
    for (char* s : {out.markdown, out.sourceText, out.findingsJson, out.countsJson}) engine.release(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["redactions"] = redactions;
}

void BM_Sanitize(benchmark::State& state) { sanitize_with(state, Engine{&sanitize_document, &free_string}); }
// Every row is timed after a warm-up of its own. A small call first was
// not enough: the process's first second or two of large calls (scan
// threads started, allocator arenas grown, their pages faulted in) ran
// 1.5-2.5x slower than the same library later in the run, so whichever row
// came first, this build's prose, was measured cold and every ratio to it
// came out too kind.
constexpr double kWarmUpSeconds = 1.5;

// Both libraries' rows are measured alike, so their ratios compare.
void sanitize_rows(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, kKinds - 1)
      ->Unit(benchmark::kMillisecond)
      ->MinWarmUpTime(kWarmUpSeconds)
      ->MinTime(1.0)
      ->Repetitions(3)
      ->UseRealTime();
}

BENCHMARK(BM_Sanitize)->Apply(sanitize_rows);

void BM_SanitizeBaseline(benchmark::State& state) {
  if (baseline_engine().sanitize == nullptr) {
    state.SkipWithError("PELLORIN_BASELINE_ENGINE names no loadable engine");
    return;
  }
  sanitize_with(state, baseline_engine());
}
BENCHMARK(BM_SanitizeBaseline)->Apply(sanitize_rows);

// The digit-based categories, each alone.
constexpr pellorin::PiiKind kDigitKinds[] = {
    pellorin::PiiKind::Phone,        pellorin::PiiKind::Card,       pellorin::PiiKind::Ip,
    pellorin::PiiKind::Ipv6,         pellorin::PiiKind::Ssn,        pellorin::PiiKind::Iban,
    pellorin::PiiKind::IlNationalId, pellorin::PiiKind::UkNino,     pellorin::PiiKind::NhsNumber,
    pellorin::PiiKind::CaSin,        pellorin::PiiKind::JpMyNumber, pellorin::PiiKind::DeSteuerId,
    pellorin::PiiKind::FrNir,        pellorin::PiiKind::AuTfn,      pellorin::PiiKind::NlBsn,
    pellorin::PiiKind::KrRrn,        pellorin::PiiKind::Npi,        pellorin::PiiKind::Ndc,
    pellorin::PiiKind::FinAccount,   pellorin::PiiKind::Docket,
};

void BM_Detector(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const auto category = static_cast<pellorin::PiiKind>(state.range(1));
  const std::string& text = text_of(kind);
  state.SetLabel(std::string(kKindNames[kind]) + "/" + std::string(pellorin::code_of(category)));
  if (text.empty()) {
    state.SkipWithError("no text of this kind on this machine");
    return;
  }
  pellorin::CategoryFlags flags;
  flags.enabled[pellorin::counter_index(category)] = true;
  const pellorin::Allowlist allowlist;
  const pellorin::DetectionContext context{allowlist, false, false};
  std::size_t findings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    state.ResumeTiming();
    auto out = pellorin::run_detectors(std::move(copy), flags, context);
    if (!out) {
      state.SkipWithError(out.error().message.c_str());
      return;
    }
    findings = out->findings.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["findings"] = static_cast<double>(findings);
}
void detector_args(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < kKinds; ++k)
    for (const pellorin::PiiKind c : kDigitKinds) b->Args({k, static_cast<int>(c)});
}
BENCHMARK(BM_Detector)->Apply(detector_args)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

// Console output, then MB/s per text and its ratio to prose.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions the medians stand for the runs.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if ((!single && !median) || r.error_occurred) continue;
      const auto bps = r.counters.find("bytes_per_second");
      if (bps == r.counters.end()) continue;
      const std::string name = r.run_name.function_name + "/";
      const double rate = bps->second.value / 1e6;
      if (name == "BM_Sanitize/") sanitize_[r.report_label] = rate;
      if (name == "BM_SanitizeBaseline/") baseline_[r.report_label] = rate;
      if (name == "BM_Detector/") detector_[r.report_label] = rate;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (!sanitize_.empty()) {
      double prose = 0;
      for (const auto& [label, rate] : sanitize_)
        if (label == "prose") prose = rate;
      const auto base_prose = baseline_.find("prose");
      std::printf("\nsanitize_document, default categories (10 MB each)\n%-14s %10s %12s", "text", "MB/s", "prose/this");
      if (base_prose != baseline_.end()) std::printf(" %14s %12s", "baseline MB/s", "prose/this");
      std::printf("\n");
      for (const char* kind : kKindNames) {
        const auto found = sanitize_.find(kind);
        if (found == sanitize_.end()) continue;
        const std::string& label = found->first;
        const double rate = found->second;
        std::printf("%-14s %10.1f %11.2fx", label.c_str(), rate, prose > 0 ? prose / rate : 0.0);
        const auto base = baseline_.find(label);
        if (base_prose != baseline_.end() && base != baseline_.end())
          std::printf(" %14.1f %11.2fx", base->second, base_prose->second / base->second);
        std::printf("\n");
      }
    }
    if (detector_.empty()) return;
    std::printf("\nslowest single detectors (MB/s)\n");
    std::vector<std::pair<double, std::string>> slow;
    for (const auto& [label, rate] : detector_) slow.emplace_back(rate, label);
    std::sort(slow.begin(), slow.end());
    for (std::size_t i = 0; i < slow.size() && i < 12; ++i)
      std::printf("  %-28s %10.1f\n", slow[i].second.c_str(), slow[i].first);
  }

 private:
  std::map<std::string, double> sanitize_;
  std::map<std::string, double> baseline_;
  std::map<std::string, double> detector_;
};

}  // namespace

int main(int argc, char** argv) {
  // Rows in a shuffled order, repetition by repetition: a change of the
  // machine's load during the run then spreads over every row instead of
  // falling on the ones that happen to run at that time. Given first, so
  // the command line may still turn it off.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
