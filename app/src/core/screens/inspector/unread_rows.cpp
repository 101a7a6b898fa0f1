/*
 * Tells the user how many records of a delimited-text document the engine's table left out.
 * delimitedDataDelimiter guesses the delimiter from the first line. delimitedRecordCount walks
 * every byte with that delimiter and tracks quoted fields, so a line break inside quotes does not
 * end a record. unreadRowsNotice compares that total with kMaxTableRows and words the notice.
 */
#include "core/screens/inspector/unread_rows.h"

#include "core/screens/inspector/token_metrics.h"

namespace pellorin {
namespace {

// Equal ends give the singular "Row N"; anything else gives "Rows first–last". Each number is
// formatted by formatTokenCount.
QString rowRange(qint64 first, qint64 last) {
  return first == last ? QStringLiteral("Row %1").arg(formatTokenCount(first))
                       : QStringLiteral("Rows %1–%2").arg(formatTokenCount(first), formatTokenCount(last));
}

}  // namespace

char delimitedDataDelimiter(QByteArrayView bytes) {
  const qsizetype lineEnd = bytes.indexOf('\n');
  const QByteArrayView first = lineEnd < 0 ? bytes : bytes.first(lineEnd);
  // A delimiter inside a quoted field ("Smith, John") separates nothing.
  const auto count = [&](char d) {
    qsizetype n = 0;
    bool quoted = false;
    for (const char c : first) {
      if (c == '"') quoted = !quoted;
      else if (c == d && !quoted) ++n;
    }
    return n;
  };
  const qsizetype comma = count(','), semicolon = count(';'), tab = count('\t'), pipe = count('|');
  // Each test is strict, so a tie keeps the earlier delimiter. Two commas against two semicolons
  // answer ','. A line with no delimiter gives every count 0, and ',' wins.
  if (pipe > comma && pipe > semicolon && pipe > tab) return '|';
  if (tab > comma && tab > semicolon) return '\t';
  if (semicolon > comma) return ';';
  return ',';
}

qint64 delimitedRecordCount(QByteArrayView bytes) {
  // The delimiter matters: a quote opens a quoted field only at a field's
  // start, which is right after a delimiter.
  const char delimiter = delimitedDataDelimiter(bytes);
  const qsizetype size = bytes.size();
  const auto endsLine = [&](qsizetype i) {
    return bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n');
  };
  qint64 records = 0;
  qsizetype at = 0;
  for (;;) {
    while (at < size && endsLine(at)) at += bytes[at] == '\r' ? 2 : 1;
    if (at >= size) return records;
    bool quoted = false;
    bool fieldStart = true;
    while (at < size) {
      const char c = bytes[at];
      if (quoted) {
        ++at;
        if (c != '"') continue;
        if (at < size && bytes[at] == '"') ++at;  // a doubled quote
        else quoted = false;
        continue;
      }
      if (c == delimiter) {
        ++at;
        fieldStart = true;
        continue;
      }
      if (endsLine(at)) {
        at += c == '\r' ? 2 : 1;
        break;
      }
      ++at;
      // A quote anywhere but at a field's start is plain data: in a,b"c the quote follows 'b' and
      // opens nothing.
      quoted = c == '"' && fieldStart;
      fieldStart = false;
    }
    // Reached by a line end or by the end of the bytes, even inside an unclosed quote, so a last
    // line without LF still counts. Example: a,"x LF y" LF b LF counts 2, because the first LF
    // lies inside quotes.
    ++records;
  }
}

std::optional<QString> unreadRowsNotice(const SanitizeSuccess& result, const SourceDocument& document) {
  // A delimited file the engine did not take for a table came back as its
  // plain text, whole.
  if (document.kind != SourceDocumentKind::csv || result.sourceText.head(2) != QStringLiteral("| ")) {
    return std::nullopt;
  }
  qint64 total = 0;
  if (document.bytes) total = delimitedRecordCount(*document.bytes);
  else if (document.text) total = delimitedRecordCount(document.text->toUtf8());
  // With neither bytes nor text the total stays 0, so there is no notice. A total of kMaxTableRows
  // + 1 makes first equal total, which picks "Row" and "was".
  if (total <= kMaxTableRows) return std::nullopt;
  const qint64 first = kMaxTableRows + 1;
  return QStringLiteral("%1 of %2 %3 not read: a table is read up to its first %4 rows.")
      .arg(rowRange(first, total), formatTokenCount(total),
           first == total ? QStringLiteral("was") : QStringLiteral("were"), formatTokenCount(kMaxTableRows));
}

}  // namespace pellorin
