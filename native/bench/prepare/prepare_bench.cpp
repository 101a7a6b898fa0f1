// The three preparation stages, one by one, over the prose corpus of
// pii_prose_bench (this machine's licence texts with a personal value about
// every 250 bytes), beside a plain copy of the same text into a new string:
// the floor for strip_headers_footers, which must build one new buffer.
//
//   build/release/bin/prepare_bench                       # every stage, 2 and 20 MiB
//   build/release/bin/prepare_bench --once sanitize 2     # one call, for a profiler
//
// For instruction counts of one call, collected inside the stage only:
//   valgrind --tool=callgrind --toggle-collect='pellorin::sanitizer_output*'
//            build/release/bin/prepare_bench --once sanitize 2
//
// --once takes strip, normalize or sanitize and a size in MiB; it builds the
// stage's input as the pipeline would (strip, then normalize, then layout)
// and calls the stage once. Options are the app's defaults: layout repair
// on, no context wrapper.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "machine_prose.h"
#include "pii_corpus.h"
#include "prepare/text_preparation.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

pellorin::PipelineOptions layout_options() {
  pellorin::PipelineOptions o;
  o.normalize_layout = true;
  return o;
}

// The inputs of each stage for one size, built once per process and only
// as far as asked: a profiler that collects one stage's function then sees
// one call of it.
struct StageInputs {
  pellorin::ExtractedDocument doc;  // the strip stage's input
  std::string stripped;             // normalize_text's input
  std::string normalized;           // sanitizer_output's input
  int made = 0;                     // how many of the three are built
};

enum Stage { kStrip = 1, kNormalize = 2, kSanitize = 3 };

const StageInputs& inputs(std::size_t mib, Stage stage) {
  static std::map<std::size_t, StageInputs> made;
  StageInputs& in = made[mib];
  if (in.made == 0) {
    static const std::string prose = pellorin_bench::read_machine_prose();
    if (prose.empty()) {
      std::fprintf(stderr, "prepare_bench: no licence texts on this machine\n");
      std::exit(1);
    }
    in.doc.text = pellorin_bench::mix_pii(prose, mib * kMiB);
    in.made = kStrip;
  }
  if (in.made < stage && in.made == kStrip) {
    in.stripped = pellorin::strip_headers_footers(in.doc);
    in.made = kNormalize;
  }
  if (in.made < stage && in.made == kNormalize) {
    in.normalized = pellorin::normalize_text(in.stripped);
    in.made = kSanitize;
  }
  return in;
}

void set_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_PlainCopy(benchmark::State& state) {
  const std::string& text = inputs(static_cast<std::size_t>(state.range(0)), kStrip).doc.text;
  for (auto _ : state) {
    std::string copy(text);
    benchmark::DoNotOptimize(copy.data());
  }
  set_bytes(state, text.size());
}

void BM_StripHeadersFooters(benchmark::State& state) {
  const StageInputs& in = inputs(static_cast<std::size_t>(state.range(0)), kStrip);
  for (auto _ : state) {
    std::string out = pellorin::strip_headers_footers(in.doc);
    benchmark::DoNotOptimize(out.data());
  }
  set_bytes(state, in.doc.text.size());
}

// The two in-place stages get a fresh copy of their input each time, made
// outside the timing, with spare room as the pipeline's working text has.
std::string working_copy(const std::string& text) {
  std::string copy;
  copy.reserve(text.size() + text.size() / 16 + 4096);
  copy = text;
  return copy;
}

void BM_NormalizeText(benchmark::State& state) {
  const StageInputs& in = inputs(static_cast<std::size_t>(state.range(0)), kNormalize);
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = working_copy(in.stripped);
    state.ResumeTiming();
    text = pellorin::normalize_text(std::move(text));
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(state, in.stripped.size());
}

void BM_SanitizerOutput(benchmark::State& state) {
  const StageInputs& in = inputs(static_cast<std::size_t>(state.range(0)), kSanitize);
  const pellorin::PipelineOptions options = layout_options();
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = working_copy(in.normalized);
    state.ResumeTiming();
    text = pellorin::sanitizer_output(std::move(text), options);
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(state, in.normalized.size());
}

BENCHMARK(BM_PlainCopy)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripHeadersFooters)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeText)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SanitizerOutput)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

int run_once(std::string_view stage, std::size_t mib) {
  std::string out;
  std::size_t in_bytes = 0;
  if (stage == "strip") {
    const StageInputs& in = inputs(mib, kStrip);
    in_bytes = in.doc.text.size();
    out = pellorin::strip_headers_footers(in.doc);
  } else if (stage == "normalize") {
    const StageInputs& in = inputs(mib, kNormalize);
    in_bytes = in.stripped.size();
    out = pellorin::normalize_text(working_copy(in.stripped));
  } else if (stage == "sanitize") {
    const StageInputs& in = inputs(mib, kSanitize);
    in_bytes = in.normalized.size();
    out = pellorin::sanitizer_output(working_copy(in.normalized), layout_options());
  } else {
    std::fprintf(stderr, "prepare_bench: --once takes strip, normalize or sanitize\n");
    return 2;
  }
  std::printf("%s: %zu bytes in, %zu out\n", std::string(stage).c_str(), in_bytes, out.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--once") == 0) return run_once(argv[2], std::strtoul(argv[3], nullptr, 10));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
