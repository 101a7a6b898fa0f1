/*
 * Scans the copy once. It steps over each well-formed high-low pair and overwrites every other
 * surrogate unit with U+FFFD.
 */
#include "shared/text/valid_utf16.h"

namespace pellorin {

QString withValidSurrogates(const QString& text) {
  QString out = text;
  const qsizetype n = out.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = out.at(i);
    if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      // The non-const operator[] detaches the shared copy here, so only invalid text gets a buffer
      // of its own.
      out[i] = QChar(0xFFFD);
    }
  }
  return out;
}

}  // namespace pellorin
