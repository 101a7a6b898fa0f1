#include "shared/models/notebooklm_splitter.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>

namespace pellorin {
namespace {

// Every character the splitter treats as white space: Qt's Unicode spaces
// (tab to carriage return, U+0085, the no-break space, Zs, Zl, Zp) and the
// byte order mark, which editors leave inside pasted text.
bool isWhiteSpace(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

// The split works on views into the (wrapper-stripped) input: blocks,
// headings, paragraphs and sentences are contiguous ranges of it, and a
// packed group is a list of such ranges with the joiner between them. Only
// the finished parts, and the rare runs cut word by word, are new strings,
// so a 2,000,000-word text is copied about once instead of once per level.
const QString kBlankLine = QStringLiteral("\n\n");
const QString kSpace = QStringLiteral(" ");

// A piece of the output: segments to concatenate, and their word count.
struct Piece {
  QList<QStringView> segments;
  qsizetype words = 0;
};

// Strings made during a split (word runs, a preface joined to a block)
// that pieces point into; alive until the parts are written.
using Storage = std::deque<QString>;

QList<Piece> splitUnder(QStringView text, qsizetype budget, Storage& storage);

QStringView trimmedEnd(QStringView text) {
  qsizetype end = text.size();
  while (end > 0 && isWhiteSpace(text.at(end - 1))) --end;
  return text.left(end);
}

// So the "---" lines that join a batch's documents never end a block.
QStringView stripTrailingSeparator(QStringView text) {
  for (;;) {
    text = trimmedEnd(text);
    if (!text.endsWith(QLatin1String("---"))) return text;
    text.chop(3);
  }
}

// Start offsets of the lines of `text` (split at "\n").
QList<qsizetype> lineStarts(QStringView text) {
  QList<qsizetype> starts{0};
  for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), i + 1))
    starts.append(i + 1);
  return starts;
}

// The line at `index`, without its line feed.
QStringView lineAt(QStringView text, const QList<qsizetype>& starts, qsizetype index) {
  const qsizetype from = starts.at(index);
  const qsizetype to = index + 1 < starts.size() ? starts.at(index + 1) - 1 : text.size();
  return text.mid(from, to - from);
}

// Lines [from, to) as one range (the lines with their line feeds between).
QStringView lineRange(QStringView text, const QList<qsizetype>& starts, qsizetype from, qsizetype to) {
  if (from >= to) return {};
  const qsizetype begin = starts.at(from);
  const qsizetype end = to < starts.size() ? starts.at(to) - 1 : text.size();
  return text.mid(begin, end - begin);
}

QList<Piece> cutAtDocumentHeadings(QStringView text, const QStringList& names, Storage& storage) {
  const QList<qsizetype> starts = lineStarts(text);
  QList<qsizetype> cuts;
  qsizetype next = 0;
  for (qsizetype i = 0; i < starts.size() && next < names.size(); ++i) {
    const QStringView line = trimmedEnd(lineAt(text, starts, i));
    if (line.startsWith(QLatin1String("## ")) && line.mid(3) == names.at(next)) {
      cuts.append(i);
      ++next;
    }
  }
  auto piece = [](QStringView v) { return Piece{{v}, countWords(v)}; };
  if (cuts.isEmpty()) return {piece(stripTrailingSeparator(text.trimmed()))};

  QList<Piece> blocks;
  for (qsizetype c = 0; c < cuts.size(); ++c) {
    const qsizetype to = c + 1 < cuts.size() ? cuts.at(c + 1) : starts.size();
    blocks.append(piece(stripTrailingSeparator(lineRange(text, starts, cuts.at(c), to).trimmed())));
  }
  const QStringView before = lineRange(text, starts, 0, cuts.first()).trimmed();
  if (!before.isEmpty()) {
    // Rare: text in front of the first document. One contiguous string, so
    // the block can be split further like any other.
    storage.push_back(before.toString() + kBlankLine + blocks.first().segments.first().toString());
    blocks.first() = piece(storage.back());
  }
  return blocks;
}

bool startsHeading(QStringView line) {
  qsizetype hashes = 0;
  while (hashes < line.size() && line.at(hashes) == QLatin1Char('#')) ++hashes;
  return hashes >= 1 && hashes <= 6 && hashes < line.size() && line.at(hashes) == QLatin1Char(' ');
}

QList<QStringView> splitHeadingBlocks(QStringView text) {
  const QList<qsizetype> starts = lineStarts(text);
  QList<QStringView> blocks;
  qsizetype blockStart = 0;
  auto close = [&](qsizetype to) {
    const QStringView block = lineRange(text, starts, blockStart, to).trimmed();
    if (!block.isEmpty()) blocks.append(block);
  };
  for (qsizetype i = 1; i < starts.size(); ++i) {
    if (!startsHeading(lineAt(text, starts, i))) continue;
    close(i);
    blockStart = i;
  }
  close(starts.size());
  return blocks;
}

QList<QStringView> splitTrimmedNonEmpty(QStringView text, const QRegularExpression& separator) {
  QList<QStringView> out;
  qsizetype last = 0;
  auto take = [&](qsizetype to) {
    const QStringView t = text.mid(last, to - last).trimmed();
    if (!t.isEmpty()) out.append(t);
  };
  for (auto it = separator.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    take(m.capturedStart());
    last = m.capturedEnd();
  }
  take(text.size());
  return out;
}

QList<QStringView> splitParagraphs(QStringView text) {
  static const QRegularExpression blankLines(QStringLiteral("\n[ \t]*\n+"));
  return splitTrimmedNonEmpty(text, blankLines);
}

QList<QStringView> splitSentences(QStringView text) {
  // Unicode white space, as in the word count.
  static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?])\\s+"),
                                              QRegularExpression::UseUnicodePropertiesOption);
  return splitTrimmedNonEmpty(text, sentenceEnd);
}

QList<Piece> splitByWords(QStringView text, qsizetype budget, Storage& storage) {
  QList<Piece> out;
  QString run;
  qsizetype inRun = 0;
  auto emit = [&] {
    storage.push_back(std::move(run));
    out.append({{storage.back()}, inRun});
    run = QString();
    inRun = 0;
  };
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && isWhiteSpace(text.at(i))) ++i;
    if (i == n) break;
    const qsizetype start = i;
    while (i < n && !isWhiteSpace(text.at(i))) ++i;
    if (inRun > 0) run += QLatin1Char(' ');
    run += text.mid(start, i - start);
    if (++inRun == budget) emit();
  }
  if (inRun > 0) emit();
  return out;
}

QList<Piece> packPieces(const QList<QStringView>& pieces, qsizetype budget, const QString& joiner, Storage& storage) {
  QList<Piece> out;
  Piece pending;
  auto flush = [&] {
    if (pending.segments.isEmpty()) return;
    out.append(std::move(pending));
    pending = Piece{};
  };
  for (const QStringView piece : pieces) {
    const qsizetype words = countWords(piece);
    if (words > budget) {
      flush();
      out.append(splitUnder(piece, budget, storage));
      continue;
    }
    if (!pending.segments.isEmpty() && pending.words + words > budget) flush();
    if (!pending.segments.isEmpty()) pending.segments.append(joiner);
    pending.segments.append(piece);
    pending.words += words;
  }
  flush();
  return out;
}

QList<Piece> splitUnder(QStringView text, qsizetype budget, Storage& storage) {
  const qsizetype words = countWords(text);
  if (words <= budget) return {Piece{{text}, words}};
  if (const QList<QStringView> blocks = splitHeadingBlocks(text); blocks.size() >= 2)
    return packPieces(blocks, budget, kBlankLine, storage);
  if (const QList<QStringView> paragraphs = splitParagraphs(text); paragraphs.size() >= 2)
    return packPieces(paragraphs, budget, kBlankLine, storage);
  if (const QList<QStringView> sentences = splitSentences(text); sentences.size() >= 2)
    return packPieces(sentences, budget, kSpace, storage);
  return splitByWords(text, budget, storage);
}

}  // namespace

qsizetype NotebooklmSplitResult::largestPartWords() const {
  qsizetype largest = 0;
  for (const NotebooklmSplitPart& p : parts) largest = std::max(largest, p.wordCount);
  return largest;
}

qsizetype countWords(QStringView text) {
  qsizetype words = 0;
  bool inWord = false;
  for (QChar c : text) {
    if (isWhiteSpace(c)) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

QString stripChunkWrapperTags(const QString& text) {
  if (!text.contains(QLatin1String("<part_"))) return text;
  static const QRegularExpression wrapper(
      QStringLiteral("[ \t]*<part_(\\d+)_of_(\\d+)>\n?([\\s\\S]*?)</part_\\1_of_\\2>\n?"));
  QString out;
  out.reserve(text.size());
  qsizetype last = 0;
  for (auto it = wrapper.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    out += m.capturedView(3);
    out += QLatin1Char('\n');
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

NotebooklmSplitResult splitForNotebooklm(const QString& text, const std::optional<QStringList>& documentNames,
                                         const QString& title, int wordLimit) {
  const int limit = std::clamp(wordLimit, 1, kNotebooklmMaxWords);
  const qsizetype budget = limit > kNotebooklmTitleReserve ? limit - kNotebooklmTitleReserve : 1;
  const QString stripped = stripChunkWrapperTags(text);
  const bool merge = documentNames.has_value() && !documentNames->isEmpty();

  Storage storage;
  QList<Piece> blocks;
  if (merge) {
    blocks = cutAtDocumentHeadings(stripped, *documentNames, storage);
  } else {
    const QStringView whole = QStringView(stripped).trimmed();
    blocks.append(Piece{{whole}, countWords(whole)});
  }

  // A group is a list of segments (pieces with "\n\n" between them).
  QList<Piece> groups;
  Piece current;
  auto close = [&] {
    if (current.segments.isEmpty()) return;
    groups.append(std::move(current));
    current = Piece{};
  };
  auto add = [&](const Piece& piece) {
    if (!current.segments.isEmpty() && current.words + piece.words > budget) close();
    if (!current.segments.isEmpty()) current.segments.append(kBlankLine);
    current.segments.append(piece.segments);
    current.words += piece.words;
  };
  for (const Piece& block : blocks) {
    if (block.words <= budget) {
      add(block);
      continue;
    }
    close();
    // A block over the budget is always one contiguous range.
    for (const Piece& piece : splitUnder(block.segments.first(), budget, storage)) add(piece);
  }
  close();

  NotebooklmSplitResult result;
  const int total = static_cast<int>(groups.size());
  result.parts.reserve(total);
  for (int i = 0; i < total; ++i) {
    // Concatenated, not arg()-formatted: a title may hold "%1".
    const QString heading = QLatin1String("# ") + title + QStringLiteral(" \u2014 Part ") + QString::number(i + 1) +
                            QLatin1String(" of ") + QString::number(total) + QLatin1String("\n\n");
    qsizetype size = heading.size();
    for (const QStringView s : groups.at(i).segments) size += s.size();
    NotebooklmSplitPart part;
    part.index = i + 1;
    part.total = total;
    part.text.reserve(size);
    part.text += heading;
    for (const QStringView s : groups.at(i).segments) part.text += s;
    part.wordCount = countWords(part.text);
    result.parts.append(std::move(part));
  }
  result.totalWords = countWords(stripped);
  result.mode = merge ? NotebooklmSplitMode::merge : NotebooklmSplitMode::single;
  result.documentCount = merge ? static_cast<int>(documentNames->size()) : 1;
  return result;
}

QString notebooklmFileStem(const QString& documentName) {
  QString name = documentName.trimmed();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0 && dot < name.size() - 1) name.truncate(dot);
  static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\s]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  name.replace(unsafe, QStringLiteral("-"));
  qsizetype from = 0;
  qsizetype to = name.size();
  while (from < to && name.at(from) == QLatin1Char('-')) ++from;
  while (to > from && name.at(to - 1) == QLatin1Char('-')) --to;
  name = name.mid(from, to - from);
  return name.isEmpty() ? QStringLiteral("sanitized_document") : name;
}

QString notebooklmPartFileName(const QString& stem, int partIndex, NotebooklmSplitMode mode, int partTotal) {
  const int width = std::max<int>(2, static_cast<int>(QString::number(partTotal).size()));
  const QLatin1Char zero('0');
  // Concatenated, not arg()-formatted: a stem may hold "%1".
  return stem + QLatin1String("-notebooklm-") +
         (mode == NotebooklmSplitMode::merge ? QLatin1String("source") : QLatin1String("part")) + QLatin1Char('-') +
         QStringLiteral("%1").arg(partIndex, width, 10, zero) + QLatin1String("-of-") +
         QStringLiteral("%1").arg(partTotal, width, 10, zero) + QLatin1String(".md");
}

}  // namespace pellorin
