/*
 * Turns one sanitize result into the token card's strings and figures. Counts get comma grouping,
 * the badge and growth flag come from the result's reduction percent, and the chips list savings,
 * redactions, time, chunks and the stub marker.
 */
#include "core/screens/inspector/token_metrics.h"

#include <cstdlib>

namespace pellorin {

QString formatTokenCount(std::int64_t count) {
  const bool negative = count < 0;
  const QString digits = QString::number(negative ? -count : count);
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three: for
    // 1234567 (7 digits) commas land before index 1 and index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return negative ? QLatin1Char('-') + out : out;
}

TokenMetrics tokenMetricsOf(const SanitizeSuccess& result, bool usedStub) {
  TokenMetrics m;
  const std::int64_t original = result.originalTokens;
  const std::int64_t sanitized = result.sanitizedTokens;
  const int percent = result.reductionPercent();
  m.grew = percent < 0;
  m.badge = m.grew ? QStringLiteral("+%1% formatted").arg(std::abs(percent))
                   : QStringLiteral("%1% compressed").arg(percent);
  m.tokenLine = QStringLiteral("%1 → %2 Tokens").arg(formatTokenCount(original), formatTokenCount(sanitized));
  // An empty source gives 0 instead of dividing by zero; going from 1000 to 750 tokens gives 0.25.
  m.reduction = original == 0 ? 0.0 : double(original - sanitized) / double(original);
  if (sanitized > original)
    m.chips << QStringLiteral("+%1 tokens (tags/PII)").arg(sanitized - original);
  else
    m.chips << QStringLiteral("Saved %1 tokens").arg(original - sanitized);
  m.chips << QStringLiteral("%1 Redactions").arg(result.redactions);
  m.chips << QStringLiteral("%1ms").arg(result.executionMs);
  if (result.chunkCount > 1) m.chips << QStringLiteral("%1 Chunks").arg(result.chunkCount);
  if (usedStub) m.chips << QStringLiteral("STUB DEMO");
  m.showGrowthNote = sanitized > original;
  return m;
}

}  // namespace pellorin
