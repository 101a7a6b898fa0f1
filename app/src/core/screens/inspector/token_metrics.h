// What the token card shows for one result, as texts and figures, so the
// card itself only lays them out.
//
// Pure functions of a SanitizeSuccess; safe on any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "shared/models/sanitize_response.h"

namespace pellorin {

// The digits with a comma between groups of three: 1234567 -> "1,234,567".
[[nodiscard]] QString formatTokenCount(std::int64_t count);

struct TokenMetrics {
  QString badge;           // "25% compressed" or "+25% formatted"
  bool grew = false;       // the output has more tokens than the source
  QString tokenLine;       // "1,234 → 980 Tokens"
  double reduction = 0;    // (original - sanitized) / original, 0 for an empty source
  QStringList chips;       // "Saved 254 tokens", "12 Redactions", "38ms", ["3 Chunks"], ["STUB DEMO"]
  bool showGrowthNote = false;  // "Redaction tags and structural wrappers add tokens on short text."
};

[[nodiscard]] TokenMetrics tokenMetricsOf(const SanitizeSuccess& result, bool usedStub);

inline constexpr const char* kGrowthNote = "Redaction tags and structural wrappers add tokens on short text.";

}  // namespace pellorin
