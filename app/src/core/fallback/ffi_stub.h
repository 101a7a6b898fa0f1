// The in-app fallback sanitizer, used for text when the native engine
// cannot be loaded. It takes the same SanitizeConfig and returns the same
// SanitizeResult as the engine, so every screen works unchanged; it has no
// name recognition, counts characters (UTF-16 code units) where the engine
// counts tokens, and collapses only runs of three or more line feeds.
//
// Category codes, mask bits, run order, tokens, partial masks and the
// pseudonyms of EMAIL, PHONE, IP and IPV6 are the engine's.
//
// Pure functions over their arguments; safe on any thread. The compiled
// patterns are shared read-only.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

// The outcome of the redaction step.
struct StubRedaction {
  std::int64_t count = 0;        // replaced occurrences
  CategoryCounts counts;         // per category, run order, only above 0
  std::optional<SanitizeFailure> failure;
  QList<RedactionFinding> findings;  // per category in run order, then by index
  QString text;
};

// The private-use code points available as allowlist placeholders; the
// engine protects no more occurrences than this either.
inline constexpr int kMaxPlaceholders = 6400;

[[nodiscard]] SanitizeResult stubSanitize(const QString& text, const SanitizeConfig& config);
[[nodiscard]] StubRedaction stubRedactPii(const QString& text, const SanitizeConfig& config);

}  // namespace pellorin
