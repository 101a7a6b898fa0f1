#include "shared/models/chunk_splitter.h"

#include <QRegularExpression>

#include <algorithm>

#include "pellorin_common/part_tag.h"

namespace pellorin {

QString ParsedChunk::toString() const {
  return QStringLiteral("ParsedChunk(index: %1, total: %2, body length: %3)")
      .arg(index)
      .arg(total)
      .arg(body.size());
}

namespace {

// The span of `text` in [from, from + length) without the white space at
// both ends (what QString::trimmed removes).
ChunkSpan trimmedSpan(const QString& text, qsizetype from, qsizetype length) {
  qsizetype end = from + length;
  while (from < end && text.at(from).isSpace()) ++from;
  while (end > from && text.at(end - 1).isSpace()) --end;
  return {1, 1, from, end - from};
}

}  // namespace

QList<ChunkSpan> locateChunks(const QString& text) {
  static const QRegularExpression kPart(QString::fromLatin1(common::kWrappedPartPattern));
  QList<QRegularExpressionMatch> matches;
  for (auto it = kPart.globalMatch(text); it.hasNext();) matches.append(it.next());

  if (matches.isEmpty()) return {trimmedSpan(text, 0, text.size())};
  if (matches.size() == 1) return {trimmedSpan(text, matches.front().capturedStart(3), matches.front().capturedLength(3))};

  QList<ChunkSpan> chunks;
  int largestTotal = 0;
  for (const QRegularExpressionMatch& m : matches) {
    bool ok = false;
    int total = m.capturedView(2).toInt(&ok);
    if (!ok) total = 0;
    int index = m.capturedView(1).toInt(&ok);
    if (!ok) index = static_cast<int>(chunks.size()) + 1;
    largestTotal = std::max(largestTotal, total);
    ChunkSpan span = trimmedSpan(text, m.capturedStart(3), m.capturedLength(3));
    span.index = index;
    span.total = total;
    chunks.append(span);
  }
  if (largestTotal < 1) largestTotal = static_cast<int>(chunks.size());
  for (ChunkSpan& c : chunks) c.total = largestTotal;
  return chunks;
}

QList<ParsedChunk> splitChunks(const QString& text) {
  QList<ParsedChunk> chunks;
  for (const ChunkSpan& span : locateChunks(text)) chunks.append({span.index, span.total, text.mid(span.from, span.length)});
  return chunks;
}

}  // namespace pellorin
