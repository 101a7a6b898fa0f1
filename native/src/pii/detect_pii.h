// detect_pii: finds and replaces personal data in one prepared text.
//
//   const Allowlist list = parse_allowlist(entries);
//   const DetectionContext ctx{list, pseudonymize, flags.partial_mask};
//   auto r = detect_pii(std::move(text), flags, custom_pattern, ctx);
//   if (!r) ...;  // InvalidPiiRegex: the custom pattern does not compile or hit a limit
//
// Order: allowlisted text is hidden behind placeholders, the enabled
// categories run one after another in the catalogue's run order (each over
// the text the one before produced, tokens included), the custom pattern
// runs last, and the hidden text comes back. Findings are ordered by run
// order, then by index within a category; counters are in counter order.
//
// Errors: InvalidPiiRegex for the custom pattern (compile failure, or a
// search that hit the match, depth or heap limit: no partial result);
// Internal when a built-in pattern's search fails, which their generous
// limits make a defect rather than an expected outcome.
//
// Thread safety: runs on the caller's thread, except that the scans of a
// large text also run on worker threads of the call (DetectorTuning), all
// joined before it returns; shares only the compiled catalogue patterns.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/engine_error.h"
#include "ner/ner_detect.h"
#include "pii/pii_catalog.h"
#include "pii/pii_finding.h"
#include "pii/redactor.h"

namespace pellorin {

[[nodiscard]] Expected<DetectionResult> detect_pii(std::string text, const CategoryFlags& flags,
                                                   const std::optional<std::string>& custom_pattern,
                                                   const DetectionContext& context);

// The built-in categories only (CUSTOM stays 0). Names come from
// ner_detect_names() on the working text when NAME is enabled; Internal,
// before any work, when NAME is enabled and the built-in name model failed
// to load (ner_model_failed()).
[[nodiscard]] Expected<DetectionResult> run_detectors(std::string text, const CategoryFlags& flags,
                                                      const DetectionContext& context);

// Beyond four, threads add little (a few scans take most of the time, and
// each scan takes the blocks one after another) and, on a machine busy with
// other work, lose more to waiting for one another.
inline constexpr unsigned kMaxScanThreads = 4;

// How run_detectors goes about its work; neither setting changes a result.
struct DetectorTuning {
  // Region and start filters and the digit index. Off, every scan searches
  // the whole text with its pattern alone: the slow reference the tests
  // compare the fast scans with.
  bool prefilter = true;
  // Texts above twice this size are scanned in blocks of about this size,
  // all scans of one block after another while it sits in the cache. Blocks
  // end right after a character that no catalogue match contains and that
  // is no word character (",", ";", "!", quotes, brackets, ...), so no
  // match crosses a block's edge and \b sees the same at the edge as in the
  // whole text; not after a comma between two digits, which the phone
  // pattern looks back across (a decimal comma). Name recognition still
  // sees the whole text. 0: no blocks.
  std::size_t block_bytes = 256 * 1024;
  // Threads for the scans of a text of sixteen blocks or more: several
  // blocks go through the scans at once, each scan searching several
  // blocks at once but numbering their values block after block, so the
  // results are those of one thread. 0: one per core, at most
  // kMaxScanThreads; 1: the calling thread alone.
  unsigned threads = 0;
  // Where no such character comes, a block may also end after a line break
  // that no scan takes as the text came (scan_seams.h), so that lines of
  // figures are scanned side by side too. Each scan judges those breaks
  // again where an earlier one changed the text around them; should one
  // fail, the text as it came (kept aside meanwhile) is scanned again
  // without them.
  bool line_seams = true;
};

// As run_detectors, with the name finder supplied by the caller (tests use
// it to hand in fixed spans) and the tuning.
using NameFinder = std::vector<NerSpan> (*)(std::string_view text);
[[nodiscard]] Expected<DetectionResult> run_detectors_with(std::string text, const CategoryFlags& flags,
                                                           const DetectionContext& context, NameFinder find_names,
                                                           DetectorTuning tuning = {});

}  // namespace pellorin
