// The fast scans (region and start filters, blocks, several threads)
// against the reference (each pattern alone over the whole text) on real
// prose: the licence texts and copyright files of this machine with
// personal values mixed in, as the prose benchmark measures them.
#include <gtest/gtest.h>

#include <string>

#include "machine_prose.h"
#include "pii/detect_pii.h"
#include "pii_corpus.h"
#include "same_detection.h"

namespace pellorin {
namespace {

std::vector<NerSpan> no_names(std::string_view) { return {}; }

TEST(ProseReference, FastScansEqualTheReferenceOnThisMachinesProse) {
  const std::string prose = pellorin_bench::read_machine_prose();
  if (prose.empty()) GTEST_SKIP() << "no licence texts or copyright files on this machine";
  const Allowlist none;
  const Allowlist some = parse_allowlist({"@example.org", "GB82 WEST 1234 5698 7654 32"});
  struct Case {
    std::size_t bytes;
    std::size_t every;  // one personal value about every this many bytes
    const Allowlist* allowlist;
    bool pseudonymize;
    DetectorTuning tuning;
  };
  const Case cases[] = {
      {2u << 20, 250, &none, false, {}},                        // the benchmark's density, default tuning
      {2u << 20, 60, &some, true, {true, 64 * 1024, 4}},        // crowded, growing text, four threads
      {1u << 20, 250, &none, false, {true, 256 * 1024, 1}},     // blocks on one thread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, a value every " + std::to_string(c.every) +
                 (c.pseudonymize ? ", pseudonyms" : ", tokens") + ", threads " + std::to_string(c.tuning.threads));
    const std::string text = pellorin_bench::mix_pii(prose, c.bytes, c.every);
    const DetectionContext ctx{*c.allowlist, c.pseudonymize, false};
    const CategoryFlags flags = category_flags(0x1FFEFFFFu, false);
    auto fast = run_detectors_with(text, flags, ctx, no_names, c.tuning);
    auto slow = run_detectors_with(text, flags, ctx, no_names, {false, 0, 1});
    ASSERT_TRUE(fast.has_value());
    ASSERT_TRUE(slow.has_value());
    expect_same_detection(*fast, *slow);
    EXPECT_GT(slow->findings.size(), c.bytes / c.every / 4);  // not vacuous
  }
}

}  // namespace
}  // namespace pellorin
