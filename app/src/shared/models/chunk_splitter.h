// splitChunks: reads a chunked result back into its parts.
//
// The engine and the fallback wrap part i of n as "<part_i_of_n>\n",
// the body, "\n</part_i_of_n>". A text without wrappers is one part.
// Pure function; safe on any thread.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace pellorin {

struct ParsedChunk {
  int index = 1;  // 1-based part number
  int total = 1;  // number of parts
  QString body;

  bool operator==(const ParsedChunk&) const = default;
  // "ParsedChunk(index: 1, total: 3, body length: 120)"
  [[nodiscard]] QString toString() const;
};

[[nodiscard]] QList<ParsedChunk> splitChunks(const QString& text);

// Where each part's body lies in the text, without copying it: the body of
// a part is text.mid(from, length), equal to what splitChunks gives. For
// views of long results, which must not hold every part twice.
struct ChunkSpan {
  int index = 1;
  int total = 1;
  qsizetype from = 0;
  qsizetype length = 0;

  bool operator==(const ChunkSpan&) const = default;
};

[[nodiscard]] QList<ChunkSpan> locateChunks(const QString& text);
// The same parts of a text held as valid UTF-8, with `from` and `length`
// in bytes: a long result is read without decoding it.
[[nodiscard]] QList<ChunkSpan> locateChunks(QByteArrayView utf8);

}  // namespace pellorin
