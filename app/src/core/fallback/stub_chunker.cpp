/*
 * Cuts a text into pieces and packs them into wrapped parts. cascadeSplit splits at headings, then
 * at blank-line paragraph breaks, then with splitSentences. autoChunk joins consecutive pieces
 * with "\n\n" while the total stays within the budget, then adds each part's opening and closing
 * tag.
 */
#include "core/fallback/stub_chunker.h"

#include "pellorin_common/part_tag.h"

namespace pellorin::stub {
namespace {

bool isBlank(QStringView s) { return s.trimmed().isEmpty(); }

// Leading spaces and tabs are skipped; "### Title" is not a heading, because its third character
// is not a space.
bool isHeadingLine(QStringView line) {
  qsizetype i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  const QStringView rest = line.sliced(i);
  return rest.startsWith(u"# ") || rest.startsWith(u"## ");
}

}  // namespace

QStringList splitSentences(const QString& text) {
  QStringList out;
  qsizetype start = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar c = text.at(i);
    // The space stays with the sentence and ++i steps over it, so "Hi. Yes" gives "Hi. " and
    // "Yes"; a mark at the very end of the text splits nothing.
    if ((c == u'.' || c == u'!' || c == u'?') && text.at(i + 1) == u' ') {
      out.append(text.mid(start, i + 2 - start));
      start = i + 2;
      ++i;
    }
  }
  if (start < text.size() || out.isEmpty()) out.append(text.mid(start));
  return out;
}

QStringList cascadeSplit(const QString& text) {
  // Lines keep the line feed they had; the last line may have none.
  QStringList sections;
  QString current;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype nl = text.indexOf(u'\n', pos);
    const qsizetype end = nl < 0 ? text.size() : nl + 1;
    const QStringView line = QStringView(text).sliced(pos, end - pos);
    // A heading opens a new section only once the current one has non-blank text, so leading
    // headings stay with what follows them.
    if (isHeadingLine(line) && !isBlank(current)) {
      sections.append(current);
      current.clear();
    }
    current += line;
    pos = end;
  }
  sections.append(current);

  QStringList pieces;
  for (const QString& section : sections) {
    for (const QString& paragraph : section.split(QStringLiteral("\n\n"))) {
      if (isBlank(paragraph)) continue;
      for (const QString& sentence : splitSentences(paragraph))
        if (!isBlank(sentence)) pieces.append(sentence);
    }
  }
  // When every piece is blank, one trimmed piece remains, so autoChunk always gets at least one
  // part.
  if (pieces.isEmpty()) pieces.append(text.trimmed());
  return pieces;
}

QStringList autoChunk(const QString& text, int budget) {
  const qsizetype b = budget < 1 ? 1 : budget;
  QStringList parts;
  QString current;
  bool open = false;
  for (const QString& piece : cascadeSplit(text)) {
    if (!open) {
      current = piece;
      open = true;
    } else if (current.size() + 2 + piece.size() <= b) {
      current += QStringLiteral("\n\n") + piece;
    } else {
      parts.append(current);
      current = piece;
    }
  }
  if (open) parts.append(current);

  const qsizetype n = parts.size();
  for (qsizetype j = 0; j < n; ++j) {
    const auto index = static_cast<std::size_t>(j + 1), total = static_cast<std::size_t>(n);
    parts[j] = QString::fromStdString(common::part_opening(index, total)) + parts[j] +
               QString::fromStdString(common::part_closing(index, total));
  }
  return parts;
}

}  // namespace pellorin::stub
