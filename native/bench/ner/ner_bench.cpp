// Name recognition on a model of the real shape (random weights, generated
// at build time by scripts/ner/make_bench_model.py): one deep scan of a text
// that fills the 64 windows, the time spent outside the model runs, and
// memory.
//
//   bin/ner_bench                      (all figures)
//   bin/ner_bench --benchmark_filter=Memory
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "ner/ner_batch.h"
#include "ner/ner_detect.h"
#include "ner/ner_encoding.h"
#include "ner/ner_resources.h"
#include "ner/ner_spans.h"
#include "ner/ner_state.h"
#include "ner/ner_windows.h"

namespace pellorin {
namespace {

const std::string& bench_text() {
  static const std::string text = [] {
    std::ifstream in(PELLORIN_NER_BENCH_TEXT, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return text;
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// Resident set size now, in bytes.
double resident_bytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The process's peak resident set size so far, in bytes.
double peak_resident_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

struct TextFigures {
  std::size_t windows = 0;
  std::size_t tokens = 0;
};

TextFigures figures(std::string_view text) {
  TextFigures f;
  for (const NerWindow& w : ner_split_windows(text, ner_token_count, kNerWindowTokens, kNerMaxWindows)) {
    ++f.windows;
    if (auto e = ner_encode_window(text, w)) f.tokens += e->ids.size();
  }
  return f;
}

// Everything ner_detect_names does except the model runs: splitting,
// encoding, building the batches, copying and reading logits of the real
// output's size, merging, overlaps and the letter test.
std::vector<NerSpan> scan_without_model(std::string_view text) {
  std::vector<NerEncodedWindow> encoded;
  for (const NerWindow& w : ner_split_windows(text, ner_token_count, kNerWindowTokens, kNerMaxWindows))
    if (auto e = ner_encode_window(text, w)) encoded.push_back(std::move(*e));
  const auto ids = ner_special_ids();
  const auto canned = [](NerBatch& batch) -> Expected<NerLogits> {
    NerLogits out{{static_cast<std::int64_t>(batch.rows), static_cast<std::int64_t>(batch.columns),
                   static_cast<std::int64_t>(kNerClasses)},
                  std::vector<float>(batch.rows * batch.columns * kNerClasses, 0.0f)};
    benchmark::DoNotOptimize(out.values.data());
    return out;
  };
  std::vector<NerSpan> spans = ner_classify_windows(encoded, *ids, canned);
  return ner_collect_entities(text, ner_resolve_overlaps(std::move(spans)));
}

void BM_DeepScan64Windows(benchmark::State& state) {
  const std::string& text = bench_text();
  if (!ner_model_available()) {
    state.SkipWithError("the benchmark model did not load");
    return;
  }
  const TextFigures f = figures(text);
  const double resident_before = resident_bytes();
  benchmark::DoNotOptimize(ner_detect_names(text));  // warm: the runtime's buffers for these shapes
  const double peak_first_call = peak_resident_bytes();

  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ner_detect_names(text));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double outside = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(scan_without_model(text));
    outside += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["windows"] = static_cast<double>(f.windows);
  state.counters["tokens"] = static_cast<double>(f.tokens);
  state.counters["tokens_per_s"] =
      benchmark::Counter(static_cast<double>(f.tokens) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["share_outside_run_pct"] = 100.0 * outside / seconds;
  state.counters["rss_before_MB"] = megabytes(resident_before);
  state.counters["peak_rss_MB"] = megabytes(peak_first_call);
  state.counters["scan_peak_over_before_MB"] = megabytes(peak_first_call - resident_before);
}
BENCHMARK(BM_DeepScan64Windows)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

void BM_OutsideRunOnly(benchmark::State& state) {
  const std::string& text = bench_text();
  for (auto _ : state) benchmark::DoNotOptimize(scan_without_model(text));
}
BENCHMARK(BM_OutsideRunOnly)->Unit(benchmark::kMillisecond);

void BM_Memory100Calls(benchmark::State& state) {
  const std::string& text = bench_text();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ner_detect_names(text));
    const double after_first = resident_bytes();
    for (int i = 1; i < 100; ++i) benchmark::DoNotOptimize(ner_detect_names(text));
    state.counters["rss_after_1_MB"] = megabytes(after_first);
    state.counters["rss_after_100_MB"] = megabytes(resident_bytes());
    state.counters["growth_MB"] = megabytes(resident_bytes() - after_first);
  }
}
BENCHMARK(BM_Memory100Calls)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Last, so the sessions it makes and drops do not weigh on the figures above.
void BM_LoadModel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(load_ner_model(ner_builtin_model())->available());
  state.counters["model_MB"] = megabytes(static_cast<double>(ner_builtin_model().size()));
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace pellorin

BENCHMARK_MAIN();
