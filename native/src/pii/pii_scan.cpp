/*
 * Turns one request's options into detection inputs and hands the text, by move, to detect_pii,
 * whose result or error is returned unchanged.
 */
#include "pii/pii_scan.h"

#include "pii/allowlist.h"
#include "pii/detect_pii.h"

namespace pellorin {

Expected<DetectionResult> scan_pii(std::string text, const PipelineOptions& options) {
  const CategoryFlags flags = category_flags(options.pii_mask, options.deep_scan);
  const Allowlist allowlist = parse_allowlist(options.allowlist);
  // The partial-mask setting comes from a bit of pii_mask, read by category_flags.
  const DetectionContext context{allowlist, options.pseudonymize, flags.partial_mask};
  return detect_pii(std::move(text), flags, options.custom_pattern, context);
}

}  // namespace pellorin
