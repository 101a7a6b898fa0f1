// The fallback sanitizer's chunker: cuts a long text into parts of at most
// `budget` characters along headings, paragraphs and sentences, and wraps
// part j of n as "<part_j_of_n>\n", the part, "\n</part_j_of_n>" (the
// wrapper splitChunks() reads back).
//
// Pure functions; safe on any thread.
#pragma once

#include <QString>
#include <QStringList>

namespace pellorin::stub {

// A sentence ends after ".", "!" or "?" and the space that follows it.
[[nodiscard]] QStringList splitSentences(const QString& text);
// Sections (at "# " and "## " headings), then paragraphs (at "\n\n"), then
// sentences; blank pieces are dropped, the others kept as they are.
[[nodiscard]] QStringList cascadeSplit(const QString& text);
// Greedy packing of the pieces into parts joined by "\n\n"; a piece longer
// than the budget is a part of its own. A budget below 1 counts as 1.
[[nodiscard]] QStringList autoChunk(const QString& text, int budget);

}  // namespace pellorin::stub
