// The notebook splitter: cuts a sanitized Markdown result into NotebookLM
// sources that each stay under a word limit, and names their files.
//
// Usage:
//   NotebooklmSplitResult r = splitForNotebooklm(markdown, doc.documentNames, doc.name, 100000);
//   for (const NotebooklmSplitPart& p : r.parts)
//     write(notebooklmPartFileName(notebooklmFileStem(doc.name), p.index, r.mode, p.total), p.text);
//
// NotebookLM takes at most 50 sources per notebook and 500,000 words per
// source. The split prefers the text's own seams, coarsest first: the
// documents of a batch text (their "## <name>" headings, matched in the
// order given), Markdown headings, paragraphs, sentences, and only then
// runs of words. Every part gets a title line, for which 12 words of the
// limit are kept free. No word is lost, duplicated or reordered: the parts'
// bodies hold the input's words in order (after the chunk wrappers are
// removed), apart from the "---" lines that join a batch's documents.
//
// Pure functions over values: no state, no input or output; safe on any
// thread (the export sheet runs large texts on a worker).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellorin {

enum class NotebooklmSplitMode { single, merge };

struct NotebooklmSplitPart {
  int index = 1;  // 1-based
  int total = 1;
  QString text;   // title line, blank line, body
  qsizetype wordCount = 0;

  bool operator==(const NotebooklmSplitPart&) const = default;
};

struct NotebooklmSplitResult {
  QList<NotebooklmSplitPart> parts;
  qsizetype totalWords = 0;  // of the input after wrapper stripping
  NotebooklmSplitMode mode = NotebooklmSplitMode::single;
  int documentCount = 1;  // names given in merge mode, else 1

  [[nodiscard]] qsizetype largestPartWords() const;
  bool operator==(const NotebooklmSplitResult&) const = default;
};

inline constexpr int kNotebooklmMaxWords = 500000;
inline constexpr int kNotebooklmTitleReserve = 12;

// `wordLimit` is clamped to 1..500,000; an empty names list counts as none.
[[nodiscard]] NotebooklmSplitResult splitForNotebooklm(const QString& text,
                                                       const std::optional<QStringList>& documentNames,
                                                       const QString& title, int wordLimit);

// Pieces left after splitting the trimmed text on runs of white space
// (every Unicode space, the no-break space included); 0 for blank text.
[[nodiscard]] qsizetype countWords(QStringView text);

// Removes the "<part_i_of_n>" wrappers automatic chunking puts around each
// chunk (with the spaces or tabs before an opening tag and the line feed
// after each tag); text outside wrappers is untouched.
[[nodiscard]] QString stripChunkWrapperTags(const QString& text);

// "report.final.pdf" -> "report.final"; characters that file systems or
// shells trip over become "-"; "sanitized_document" when nothing is left.
[[nodiscard]] QString notebooklmFileStem(const QString& documentName);

// "<stem>-notebooklm-part-01-of-09.md" ("source" in merge mode); both
// numbers padded to the width of the larger of 2 and the total's digits.
[[nodiscard]] QString notebooklmPartFileName(const QString& stem, int partIndex, NotebooklmSplitMode mode,
                                             int partTotal);

}  // namespace pellorin
