#include "shared/models/text_encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pellorin {
namespace {

// Enough of a text to tell UTF-16 by its zero bytes.
constexpr qsizetype kUtf16Sample = 64 * 1024;

// Windows-1252's 0x80-0x9F; the five bytes it leaves unassigned keep their
// C1 control character, so that they survive a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t cp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t{b}; }

void appendUtf8(QByteArray& out, char16_t u) {
  if (u < 0x80) {
    out.append(static_cast<char>(u));
  } else if (u < 0x800) {
    out.append(static_cast<char>(0xC0 | (u >> 6)));
    out.append(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.append(static_cast<char>(0xE0 | (u >> 12)));
    out.append(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

bool continuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return b >= low && b <= high;
}

// The length of the well-formed UTF-8 sequence at `p` (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF), 0 when there is
// none. The decoder the rest of the application uses judges the same way.
int sequenceAt(const unsigned char* p, qsizetype left) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return left >= 2 && continuation(p[1]) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3) return 0;
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : 0xBF;
    return continuation(p[1], low, high) && continuation(p[2]) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4) return 0;
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
    return continuation(p[1], low, high) && continuation(p[2]) && continuation(p[3]) ? 4 : 0;
  }
  return 0;
}

struct Utf8Census {
  qsizetype invalidBytes = 0;
  qsizetype multibyteSequences = 0;
};

// One pass over the whole text; ASCII, most of any text, eight bytes at a
// time.
Utf8Census utf8Census(QByteArrayView bytes) {
  Utf8Census census;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    if (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const int len = sequenceAt(p + i, n - i);
    if (len == 0) {
      ++census.invalidBytes;
      ++i;
    } else {
      if (len > 1) ++census.multibyteSequences;
      i += len;
    }
  }
  return census;
}

// Every byte as Windows-1252, or (keepUtf8) the UTF-8 sequences as they are
// and the other bytes as Windows-1252.
QByteArray legacyToUtf8(QByteArrayView bytes, bool keepUtf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  QByteArray out;
  out.reserve(n + n / 8 + 16);
  qsizetype i = 0;
  while (i < n) {
    qsizetype ascii = i;
    while (ascii < n && p[ascii] < 0x80) ++ascii;
    if (ascii > i) {
      out.append(bytes.sliced(i, ascii - i));
      i = ascii;
      continue;
    }
    const int len = keepUtf8 ? sequenceAt(p + i, n - i) : 0;
    if (len > 1) {
      out.append(bytes.sliced(i, len));
      i += len;
    } else {
      appendUtf8(out, cp1252(p[i]));
      ++i;
    }
  }
  return out;
}

std::optional<QByteArray> utf16ToUtf8(QByteArrayView bytes, bool littleEndian) {
  QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text.toUtf8();
}

bool hasMark(QByteArrayView bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

}  // namespace

std::optional<TextEncoding> utf16WithoutMark(QByteArrayView bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
  const qsizetype n = std::min(bytes.size(), kUtf16Sample) & ~qsizetype{1};
  qsizetype zeroEven = 0;
  qsizetype zeroOdd = 0;
  for (qsizetype i = 0; i < n; i += 2) {
    zeroEven += bytes[i] == '\0';
    zeroOdd += bytes[i + 1] == '\0';
  }
  const qsizetype pairs = n / 2;
  // A Latin-script text has a zero high byte in nearly every character and
  // a zero low byte in almost none; binary data has zeros on both sides.
  auto says = [&](qsizetype high, qsizetype low) { return high * 10 >= pairs * 3 && low * 50 <= pairs; };
  if (says(zeroOdd, zeroEven)) return TextEncoding::utf16le;
  if (says(zeroEven, zeroOdd)) return TextEncoding::utf16be;
  return std::nullopt;
}

TextEncoding detectTextEncoding(QByteArrayView bytes) {
  if (bytes.size() % 2 == 0) {
    if (bytes.startsWith("\xFF\xFE")) return TextEncoding::utf16le;
    if (bytes.startsWith("\xFE\xFF")) return TextEncoding::utf16be;
    if (const auto wide = utf16WithoutMark(bytes)) return *wide;
  }
  return utf8Census(bytes).invalidBytes == 0 ? TextEncoding::utf8 : TextEncoding::windows1252;
}

std::optional<QByteArray> textAsUtf8(QByteArrayView bytes) {
  if (bytes.size() % 2 == 0) {
    if (hasMark(bytes)) return utf16ToUtf8(bytes.sliced(2), bytes.startsWith("\xFF\xFE"));
    if (const auto wide = utf16WithoutMark(bytes)) return utf16ToUtf8(bytes, *wide == TextEncoding::utf16le);
  }
  const Utf8Census census = utf8Census(bytes);
  if (census.invalidBytes == 0) return std::nullopt;
  // A legacy file may hold a pair of bytes that happens to be valid UTF-8
  // ("Ã©" is one); a UTF-8 file with a stray legacy byte holds many more
  // valid sequences than invalid bytes. Whichever the text has more of
  // decides how it is read.
  return legacyToUtf8(bytes, census.multibyteSequences > census.invalidBytes);
}

qsizetype invalidUtf8Bytes(QByteArrayView bytes) { return utf8Census(bytes).invalidBytes; }

}  // namespace pellorin
