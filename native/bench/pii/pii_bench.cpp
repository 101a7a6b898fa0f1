// Throughput of PII detection on a generated English text.
//
//   build/release/bin/pii_bench                          # everything
//   build/release/bin/pii_bench --benchmark_filter=Pass  # one pass per category
//
// BM_FullTextPath runs the whole text path (run_pipeline: preparation,
// every category in tokens mode, token estimate) and BM_EmailPcre2Jit one
// bare PCRE2-JIT pass of the e-mail pattern over the same text, the
// yardstick the full path is compared with. The summary at the end prints
// both rates, their ratio, and the 100 MB / 10 MB time ratios of the full
// path and of detection alone (a quadratic step would show as far more
// than 10).
//
// glibc hands blocks above its mmap threshold (at most 32 MiB) back to the
// system when freed, so every 100 MB iteration pays first-touch page faults
// on its full-size strings while 10 MB iterations reuse warm memory. Set
// PELLORIN_BENCH_KEEP_MEMORY=1 to keep freed memory in both cases and
// compare like with like.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/regex.h"
#include "pii/detect_pii.h"
#include "pii/pii_catalog.h"
#include "pii_corpus.h"
#include "pipeline.h"

#include "pellorin_common/user_pattern_search.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

const std::string& corpus(std::size_t mib) {
  static std::map<std::size_t, std::string> texts;  // benchmarks run on one thread
  auto it = texts.find(mib);
  if (it == texts.end()) it = texts.emplace(mib, pellorin_bench::make_pii_corpus(mib * kMiB)).first;
  return it->second;
}

// Every detector bit (0-15 and 17-28) without partial masking: tokens mode.
constexpr std::uint32_t kAllCategories = 0x1FFEFFFFu;

pellorin::PipelineOptions all_categories() {
  pellorin::PipelineOptions o;
  o.scrub_pii = true;
  o.pii_mask = kAllCategories;
  o.chunk_budget = 32000;
  return o;
}

void BM_FullTextPath(benchmark::State& state) {
  const std::string& text = corpus(static_cast<std::size_t>(state.range(0)));
  const pellorin::PipelineOptions options = all_categories();
  std::uint32_t redactions = 0;
  for (auto _ : state) {
    pellorin::DocumentInput input{pellorin::DocumentInput::Kind::Text, text};
    auto out = pellorin::run_pipeline(std::move(input), options, 255);
    if (!out) {
      state.SkipWithError(out.error().message.c_str());
      return;
    }
    redactions = out->redactions;
    benchmark::DoNotOptimize(out->markdown.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["redactions"] = redactions;
}
BENCHMARK(BM_FullTextPath)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullTextPath)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);


void BM_EmailPcre2Jit(benchmark::State& state) {
  const std::string& text = corpus(static_cast<std::size_t>(state.range(0)));
  const std::string_view pattern = pellorin::pattern_text(pellorin::PiiKind::Email);
  int err = 0;
  PCRE2_SIZE err_offset = 0;
  pellorin::common::Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                    pattern.size(), PCRE2_UTF | PCRE2_UCP, &err,
                                                    &err_offset, nullptr));
  if (!code || pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) != 0) {
    state.SkipWithError("e-mail pattern does not JIT-compile");
    return;
  }
  pellorin::common::Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    PCRE2_SIZE from = 0;
    while (pcre2_jit_match(code.get(), subject, text.size(), from, 0, data.get(), nullptr) > 0) {
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
      ++matches;
      from = ov[1] > ov[0] ? ov[1] : ov[0] + 1;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_EmailPcre2Jit)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A custom rule of the usual shape searched over the 10 MB text as the
// engine searches one (bounded: PCRE2's limits, automatic callouts and the
// budget that counts them) against the same pattern searched as a built-in
// one: the price of the budget. Arg 1 = bounded, 0 = built-in.
void BM_CustomRuleSearch(benchmark::State& state) {
  const std::string& text = corpus(10);
  const auto limits = state.range(0) == 1 ? pellorin::Regex::Limits::Bounded : pellorin::Regex::Limits::Builtin;
  auto re = pellorin::Regex::compile(R"(\b(?:EMP|PROJ)-[A-Z0-9]{3,8}\b|\b[A-Z][a-z]+ Ltd\b)", limits);
  if (!re) {
    state.SkipWithError(re.error().c_str());
    return;
  }
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    auto walked = re->for_each_match(text, [&](const pellorin::RegexMatch&) { ++matches; });
    if (!walked) {
      state.SkipWithError(walked.error().c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_CustomRuleSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Times run_detectors over a fresh copy of `text` per iteration (the copy
// itself is not timed).
void run_detectors_on(benchmark::State& state, const std::string& text, const pellorin::CategoryFlags& flags) {
  const pellorin::Allowlist allowlist;
  const pellorin::DetectionContext context{allowlist, false, false};
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    state.ResumeTiming();
    auto out = pellorin::run_detectors(std::move(copy), flags, context);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Detection alone (every category, no preparation or token counting), to
// tell its scaling from that of the rest of the path.
void BM_Detectors(benchmark::State& state) {
  const std::string& text = corpus(static_cast<std::size_t>(state.range(0)));
  run_detectors_on(state, text, pellorin::category_flags(kAllCategories, false));
}
BENCHMARK(BM_Detectors)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Detectors)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// One detector alone over the 10 MB text: where the time of the full path goes.
void BM_CategoryPass(benchmark::State& state) {
  const auto kind = static_cast<pellorin::PiiKind>(state.range(0));
  const std::string& text = corpus(10);
  pellorin::CategoryFlags flags;
  flags.enabled[pellorin::counter_index(kind)] = true;
  run_detectors_on(state, text, flags);
  state.SetLabel(std::string(pellorin::code_of(kind)));
}
void category_args(benchmark::internal::Benchmark* b) {
  for (const pellorin::CatalogEntry& e : pellorin::kRunOrder)
    if (e.kind != pellorin::PiiKind::Custom && e.kind != pellorin::PiiKind::Name) b->Arg(static_cast<int>(e.kind));
}
BENCHMARK(BM_CategoryPass)->Apply(category_args)->Unit(benchmark::kMillisecond);

// Console output plus a closing summary of the figures the targets name.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const auto bps = r.counters.find("bytes_per_second");
      seconds_[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;  // reported in ms
      if (bps != r.counters.end()) rate_[r.benchmark_name()] = bps->second.value / 1e6;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto full = rate_.find("BM_FullTextPath/10/min_time:2.000");
    const auto email = rate_.find("BM_EmailPcre2Jit/10/min_time:2.000");
    if (full != rate_.end() && email != rate_.end()) {
      std::printf("\nfull text path: %.1f MB/s; bare e-mail pass: %.1f MB/s; ratio %.1fx\n", full->second,
                  email->second, email->second / full->second);
    }
    const auto ratio = [&](const char* label, const char* small, const char* large) {
      const auto a = seconds_.find(small);
      const auto b = seconds_.find(large);
      if (a != seconds_.end() && b != seconds_.end()) std::printf("%s 100 MB / 10 MB time: %.2fx\n", label, b->second / a->second);
    };
    ratio("full text path", "BM_FullTextPath/10/min_time:2.000", "BM_FullTextPath/100/iterations:2");
    ratio("detection", "BM_Detectors/10/min_time:1.000", "BM_Detectors/100/iterations:2");
  }

 private:
  std::map<std::string, double> rate_;
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (const char* keep = std::getenv("PELLORIN_BENCH_KEEP_MEMORY"); keep != nullptr && keep[0] == '1') {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
