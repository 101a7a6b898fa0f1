// scan_pii: the detection stage of the pipeline.
//
// Builds the category flags from the mask and the deep-scan switch, parses
// the allowlist and runs detect_pii over `text`. Only called when PII
// scrubbing is on.
//
// Errors: InvalidPiiRegex when the custom pattern does not compile or a
// search with it hits the engine's match limits; Internal when a built-in
// search fails.
#pragma once

#include <string>

#include "core/document.h"
#include "core/engine_error.h"
#include "pii/pii_finding.h"

namespace pellorin {

[[nodiscard]] Expected<DetectionResult> scan_pii(std::string text, const PipelineOptions& options);

}  // namespace pellorin
