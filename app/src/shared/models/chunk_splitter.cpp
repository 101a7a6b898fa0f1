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

QList<ParsedChunk> splitChunks(const QString& text) {
  static const QRegularExpression kPart(QString::fromLatin1(common::kWrappedPartPattern));
  QList<QRegularExpressionMatch> matches;
  for (auto it = kPart.globalMatch(text); it.hasNext();) matches.append(it.next());

  if (matches.isEmpty()) return {ParsedChunk{1, 1, text.trimmed()}};
  if (matches.size() == 1) return {ParsedChunk{1, 1, matches.front().captured(3).trimmed()}};

  QList<ParsedChunk> chunks;
  int largestTotal = 0;
  for (const QRegularExpressionMatch& m : matches) {
    bool ok = false;
    int total = m.captured(2).toInt(&ok);
    if (!ok) total = 0;
    int index = m.captured(1).toInt(&ok);
    if (!ok) index = static_cast<int>(chunks.size()) + 1;
    largestTotal = std::max(largestTotal, total);
    chunks.append({index, total, m.captured(3).trimmed()});
  }
  if (largestTotal < 1) largestTotal = static_cast<int>(chunks.size());
  for (ParsedChunk& c : chunks) c.total = largestTotal;
  return chunks;
}

}  // namespace pellorin
