#include "shared/models/notebooklm_splitter.h"

#include <QRegularExpression>

#include <algorithm>

namespace pellorin {
namespace {

// Every character the splitter treats as white space: Qt's Unicode spaces
// (tab to carriage return, U+0085, the no-break space, Zs, Zl, Zp) and the
// byte order mark, which editors leave inside pasted text.
bool isWhiteSpace(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

// A piece of text with its word count, so a count is made once per piece
// and not again for every group it is tried in.
struct Piece {
  QString text;
  qsizetype words = 0;
};

QList<Piece> splitUnder(const QString& text, qsizetype budget);

QString trimmedEnd(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && isWhiteSpace(text.at(end - 1))) --end;
  return text.left(end);
}

// So the "---" lines that join a batch's documents never end a block.
QString stripTrailingSeparator(QString text) {
  for (;;) {
    text = trimmedEnd(text);
    if (!text.endsWith(QLatin1String("---"))) return text;
    text.chop(3);
  }
}

QStringList cutAtDocumentHeadings(const QString& text, const QStringList& names) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  QList<qsizetype> cuts;
  qsizetype next = 0;
  for (qsizetype i = 0; i < lines.size() && next < names.size(); ++i) {
    if (trimmedEnd(lines.at(i)) == QLatin1String("## ") + names.at(next)) {
      cuts.append(i);
      ++next;
    }
  }
  if (cuts.isEmpty()) return {stripTrailingSeparator(text.trimmed())};

  QStringList blocks;
  for (qsizetype c = 0; c < cuts.size(); ++c) {
    const qsizetype from = cuts.at(c);
    const qsizetype to = c + 1 < cuts.size() ? cuts.at(c + 1) : lines.size();
    blocks.append(stripTrailingSeparator(lines.mid(from, to - from).join(QLatin1Char('\n')).trimmed()));
  }
  const QString before = lines.mid(0, cuts.first()).join(QLatin1Char('\n')).trimmed();
  if (!before.isEmpty()) blocks.first() = before + QLatin1String("\n\n") + blocks.first();
  return blocks;
}

bool startsHeading(const QString& line) {
  qsizetype hashes = 0;
  while (hashes < line.size() && line.at(hashes) == QLatin1Char('#')) ++hashes;
  return hashes >= 1 && hashes <= 6 && hashes < line.size() && line.at(hashes) == QLatin1Char(' ');
}

QStringList splitHeadingBlocks(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  QStringList blocks;
  QStringList current;
  auto close = [&] {
    if (current.isEmpty()) return;
    const QString block = current.join(QLatin1Char('\n')).trimmed();
    if (!block.isEmpty()) blocks.append(block);
    current.clear();
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0 && startsHeading(lines.at(i))) close();
    current.append(lines.at(i));
  }
  close();
  return blocks;
}

QStringList splitTrimmedNonEmpty(const QString& text, const QRegularExpression& separator) {
  QStringList out;
  for (const QString& part : text.split(separator)) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) out.append(t);
  }
  return out;
}

QStringList splitParagraphs(const QString& text) {
  static const QRegularExpression blankLines(QStringLiteral("\n[ \t]*\n+"));
  return splitTrimmedNonEmpty(text, blankLines);
}

QStringList splitSentences(const QString& text) {
  // Unicode white space, as in the word count.
  static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?])\\s+"),
                                              QRegularExpression::UseUnicodePropertiesOption);
  return splitTrimmedNonEmpty(text, sentenceEnd);
}

QList<Piece> splitByWords(const QString& text, qsizetype budget) {
  QList<Piece> out;
  QString run;
  qsizetype inRun = 0;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && isWhiteSpace(text.at(i))) ++i;
    if (i == n) break;
    const qsizetype start = i;
    while (i < n && !isWhiteSpace(text.at(i))) ++i;
    if (inRun > 0) run += QLatin1Char(' ');
    run += QStringView(text).mid(start, i - start);
    if (++inRun == budget) {
      out.append({run, inRun});
      run.clear();
      inRun = 0;
    }
  }
  if (inRun > 0) out.append({run, inRun});
  return out;
}

QList<Piece> packPieces(const QStringList& pieces, qsizetype budget, QLatin1String joiner) {
  QList<Piece> out;
  QStringList pending;
  qsizetype pendingWords = 0;
  auto flush = [&] {
    if (pending.isEmpty()) return;
    out.append({pending.join(joiner), pendingWords});
    pending.clear();
    pendingWords = 0;
  };
  for (const QString& piece : pieces) {
    const qsizetype words = countWords(piece);
    if (words > budget) {
      flush();
      out.append(splitUnder(piece, budget));
      continue;
    }
    if (!pending.isEmpty() && pendingWords + words > budget) flush();
    pending.append(piece);
    pendingWords += words;
  }
  flush();
  return out;
}

QList<Piece> splitUnder(const QString& text, qsizetype budget) {
  const qsizetype words = countWords(text);
  if (words <= budget) return {{text, words}};
  if (const QStringList blocks = splitHeadingBlocks(text); blocks.size() >= 2)
    return packPieces(blocks, budget, QLatin1String("\n\n"));
  if (const QStringList paragraphs = splitParagraphs(text); paragraphs.size() >= 2)
    return packPieces(paragraphs, budget, QLatin1String("\n\n"));
  if (const QStringList sentences = splitSentences(text); sentences.size() >= 2)
    return packPieces(sentences, budget, QLatin1String(" "));
  return splitByWords(text, budget);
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

  const QStringList blocks = merge ? cutAtDocumentHeadings(stripped, *documentNames) : QStringList{stripped.trimmed()};

  QList<QStringList> groups;
  QStringList current;
  qsizetype running = 0;
  auto close = [&] {
    if (current.isEmpty()) return;
    groups.append(current);
    current.clear();
    running = 0;
  };
  auto add = [&](const QString& piece, qsizetype words) {
    if (!current.isEmpty() && running + words > budget) close();
    current.append(piece);
    running += words;
  };
  for (const QString& block : blocks) {
    const qsizetype words = countWords(block);
    if (words <= budget) {
      add(block, words);
      continue;
    }
    close();
    for (const Piece& piece : splitUnder(block, budget)) add(piece.text, piece.words);
  }
  close();

  NotebooklmSplitResult result;
  const int total = static_cast<int>(groups.size());
  for (int i = 0; i < total; ++i) {
    NotebooklmSplitPart part;
    part.index = i + 1;
    part.total = total;
    // Concatenated, not arg()-formatted: a title may hold "%1".
    part.text = QLatin1String("# ") + title + QStringLiteral(" \u2014 Part ") + QString::number(i + 1) +
                QLatin1String(" of ") + QString::number(total) + QLatin1String("\n\n") +
                groups.at(i).join(QLatin1String("\n\n"));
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
