#include "shared/models/chunk_splitter.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include "pellorin_common/part_tag.h"

namespace pellorin {

QString ParsedChunk::toString() const {
  return QStringLiteral("ParsedChunk(index: %1, total: %2, body length: %3)")
      .arg(index)
      .arg(total)
      .arg(body.size());
}

namespace {

// One wrapped part as found: its number and count as written (absent when
// they do not read as numbers) and where its body lies, untrimmed.
struct WrappedPart {
  std::optional<int> index;
  std::optional<int> total;
  qsizetype from = 0;
  qsizetype length = 0;
};

template <class View>
std::optional<int> number(View digits) {
  bool ok = false;
  const int n = digits.toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// Spans from the wrapped parts found in a text of `size` units; `trim`
// narrows a span to its body without the white space at both ends.
template <class Trim>
QList<ChunkSpan> assemble(const QList<WrappedPart>& parts, qsizetype size, Trim trim) {
  if (parts.isEmpty()) return {trim(0, size)};
  if (parts.size() == 1) return {trim(parts.front().from, parts.front().length)};

  QList<ChunkSpan> chunks;
  int largestTotal = 0;
  for (const WrappedPart& p : parts) {
    ChunkSpan span = trim(p.from, p.length);
    span.index = p.index.value_or(static_cast<int>(chunks.size()) + 1);
    span.total = p.total.value_or(0);
    largestTotal = std::max(largestTotal, span.total);
    chunks.append(span);
  }
  if (largestTotal < 1) largestTotal = static_cast<int>(chunks.size());
  for (ChunkSpan& c : chunks) c.total = largestTotal;
  return chunks;
}

// The span of `text` in [from, from + length) without the white space at
// both ends (what QString::trimmed removes).
ChunkSpan trimmedSpan(const QString& text, qsizetype from, qsizetype length) {
  qsizetype end = from + length;
  while (from < end && text.at(from).isSpace()) ++from;
  while (end > from && text.at(end - 1).isSpace()) --end;
  return {1, 1, from, end - from};
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character of valid UTF-8 that starts at `at` and ends before `end`.
char32_t codePointAt(QByteArrayView utf8, qsizetype at, qsizetype end) {
  const auto lead = static_cast<unsigned char>(utf8.at(at));
  if (lead < 0x80) return lead;
  const int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t cp = lead & (0x3F >> trail);
  for (int i = 1; i <= trail && at + i < end; ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8.at(at + i)) & 0x3F);
  return cp;
}

// trimmedSpan for UTF-8, in bytes, judging whole characters.
ChunkSpan trimmedSpan(QByteArrayView utf8, qsizetype from, qsizetype length) {
  qsizetype end = from + length;
  while (from < end) {
    qsizetype next = from + 1;
    while (next < end && isContinuation(utf8.at(next))) ++next;
    if (!QChar::isSpace(codePointAt(utf8, from, next))) break;
    from = next;
  }
  while (end > from) {
    qsizetype start = end - 1;
    while (start > from && isContinuation(utf8.at(start))) --start;
    if (!QChar::isSpace(codePointAt(utf8, start, end))) break;
    end = start;
  }
  return {1, 1, from, end - from};
}

// The ASCII digits of `text` from `at` on.
qsizetype digitsAt(QByteArrayView text, qsizetype at) {
  qsizetype n = 0;
  while (at + n < text.size() && text.at(at + n) >= '0' && text.at(at + n) <= '9') ++n;
  return n;
}

}  // namespace

QList<ChunkSpan> locateChunks(const QString& text) {
  static const QRegularExpression kPart(QString::fromLatin1(common::kWrappedPartPattern));
  QList<WrappedPart> parts;
  for (auto it = kPart.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    parts.append({number(m.capturedView(1)), number(m.capturedView(2)), m.capturedStart(3), m.capturedLength(3)});
  }
  return assemble(parts, text.size(), [&](qsizetype from, qsizetype length) { return trimmedSpan(text, from, length); });
}

// Finds what the wrapped-part pattern finds, scanning the bytes: an
// opening tag of ASCII digits, an optional line feed, and the body up to
// the first closing tag with the same two numbers.
QList<ChunkSpan> locateChunks(QByteArrayView utf8) {
  static constexpr QByteArrayView kOpen("<part_");
  static constexpr QByteArrayView kOf("_of_");
  QList<WrappedPart> parts;
  qsizetype pos = 0;
  for (qsizetype start; (start = utf8.indexOf(kOpen, pos)) >= 0;) {
    pos = start + 1;
    qsizetype at = start + kOpen.size();
    const qsizetype indexDigits = digitsAt(utf8, at);
    if (indexDigits == 0 || !utf8.sliced(at + indexDigits).startsWith(kOf)) continue;
    const QByteArrayView index = utf8.sliced(at, indexDigits);
    at += indexDigits + kOf.size();
    const qsizetype totalDigits = digitsAt(utf8, at);
    if (totalDigits == 0 || at + totalDigits >= utf8.size() || utf8.at(at + totalDigits) != '>') continue;
    const QByteArrayView total = utf8.sliced(at, totalDigits);
    qsizetype body = at + totalDigits + 1;
    if (body < utf8.size() && utf8.at(body) == '\n') ++body;
    const QByteArray close = "</part_" + index.toByteArray() + "_of_" + total.toByteArray() + '>';
    const qsizetype bodyEnd = utf8.indexOf(close, body);
    if (bodyEnd < 0) continue;
    parts.append({number(index), number(total), body, bodyEnd - body});
    pos = bodyEnd + close.size();
  }
  return assemble(parts, utf8.size(), [&](qsizetype from, qsizetype length) { return trimmedSpan(utf8, from, length); });
}

QList<ParsedChunk> splitChunks(const QString& text) {
  QList<ParsedChunk> chunks;
  for (const ChunkSpan& span : locateChunks(text)) chunks.append({span.index, span.total, text.mid(span.from, span.length)});
  return chunks;
}

}  // namespace pellorin
