// A text as the bytes of a UTF-16 file, for tests of how such files are
// told apart and decoded.
#pragma once

#include <QByteArray>
#include <QString>

namespace pellorin::testing {

// `text` as UTF-16, little- or big-endian, with or without its byte-order
// mark.
inline QByteArray utf16(const QString& text, bool little, bool mark) {
  QByteArray out;
  if (mark) out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  for (const QChar c : text) {
    const char low = static_cast<char>(c.unicode() & 0xFF);
    const char high = static_cast<char>(c.unicode() >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

}  // namespace pellorin::testing
