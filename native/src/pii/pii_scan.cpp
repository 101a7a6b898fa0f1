#include "pii/pii_scan.h"

namespace pellorin {

// Placeholder until the detectors land: nothing is found.
Expected<DetectionResult> scan_pii(std::string text, const PipelineOptions&) {
  DetectionResult r;
  r.text = std::move(text);
  return r;
}

}  // namespace pellorin
