/*
 * Builds notice-only payloads and a debug text giving the texts' lengths, not their content.
 */
#include "shared/models/instant_sanitize_payload.h"

namespace pellorin {

// Other fields stay default: empty texts, zero redactions, no deep scan.
InstantSanitizePayload InstantSanitizePayload::noticeOnly(const QString& notice) {
  InstantSanitizePayload p;
  p.notice = notice;
  return p;
}

QString toString(const InstantSanitizePayload& p) {
  return QStringLiteral("InstantSanitizePayload(redactions: %1, deepScan: %2, original: %3 chars, sanitized: %4 chars)")
      .arg(p.redactions)
      .arg(p.deepScan ? u"true" : u"false")
      .arg(p.original.size())
      .arg(p.sanitized.size());
}

}  // namespace pellorin
