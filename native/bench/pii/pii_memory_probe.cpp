// Peak memory of one sanitize call over a large generated text.
//
//   build/release/bin/pii_memory_probe [MiB]     # default 100
//
// Prints the process's peak resident size after the call, as bytes and as
// a multiple of the text size, next to the peak before the call (the
// generated text alone). The figure includes the input text itself.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pii_corpus.h"
#include "pipeline.h"

namespace {

double peak_rss_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  pellorin::DocumentInput input{pellorin::DocumentInput::Kind::Text, pellorin_bench::make_pii_corpus(mib << 20)};
  const double before = peak_rss_mib();

  pellorin::PipelineOptions options;
  options.scrub_pii = true;
  options.pii_mask = 0x1FFEFFFFu;  // every detector, tokens mode
  options.chunk_budget = 32000;
  const auto start = std::chrono::steady_clock::now();
  auto out = pellorin::run_pipeline(std::move(input), options, 255);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!out) {
    std::fprintf(stderr, "sanitize failed: %s\n", out.error().message.c_str());
    return 1;
  }
  const double after = peak_rss_mib();
  std::printf("text %zu MiB, %u replacements, %.2f s (%.1f MB/s)\n", mib, out->redactions, seconds,
              static_cast<double>(mib << 20) / 1e6 / seconds);
  std::printf("peak RSS before the call %.0f MiB, after %.0f MiB: %.2fx the text size\n", before, after,
              after / static_cast<double>(mib));
  return 0;
}
