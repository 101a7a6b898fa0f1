// What of a delimited-data file the engine's table leaves out, told from
// the exports people make (addresses with commas and line breaks, Windows
// line ends, tab-separated sheets) counted as the engine's reader counts.
#include "core/screens/inspector/unread_rows.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

// The delimiter is the most frequent candidate on the first line only. In "a\tb\tc,d" two tabs
// beat one comma, and the second line's semicolons in the first row are never looked at.
TEST(UnreadRows, TheDelimiterIsTheFirstLinesMostFrequentOutsideQuotes) {
  struct Row {
    const char* what;
    QByteArray bytes;
    char delimiter;
  };
  // Commas inside quotes are not counted, a tie goes to the comma, and a line with no candidate
  // (or no line) falls back to the comma.
  const Row rows[] = {
      {"commas", "a,b,c\n1;2;3;4;5\n", ','},
      {"semicolons", "a;b;c\n", ';'},
      {"tabs", "a\tb\tc,d\n", '\t'},
      {"pipes", "a|b|c\n", '|'},
      {"quoted commas separate nothing", "\"Smith, John\";\"Leeds, UK\"\n", ';'},
      {"a tie goes to the comma", "a,b;c\td|e\n", ','},
      {"no delimiter at all", "plain\n", ','},
      {"empty", "", ','},
  };
  for (const Row& row : rows) EXPECT_EQ(delimitedDataDelimiter(row.bytes), row.delimiter) << row.what;
}

// Records end at LF or CR LF, never at a lone CR, and empty lines make no record. A quote opens a
// field only right after the chosen delimiter or at a line start, and "" inside a quoted field is
// a literal quote.
TEST(UnreadRows, RecordsAreCountedAsTheTableReaderCountsThem) {
  struct Row {
    const char* what;
    QByteArray bytes;
    qint64 records;
  };
  // Traced case: in "a,b\n\"open\n1,2\n3,4\n" the header is record one. The unclosed quote then
  // takes everything to the end as record two, so the count is 2.
  const Row rows[] = {
      {"one record a line", "a,b\n1,2\n", 2},
      {"CR LF, no final line end", "a,b\r\n1,2\r\n3,4", 3},
      {"a quoted comma and line break", "name,address\r\nAnn,\"1 Mill Lane,\r\nLeeds\"\r\nBo,x\r\n", 3},
      {"doubled quotes inside a quoted field", "a,\"say \"\"hi\"\"\nthere\"\nb,c\n", 2},
      {"empty lines are no records", "\n\na,b\n\r\n\n1,2\n\n", 2},
      {"a lone CR ends no record", "a,b\r1,2\rc,d\n", 1},
      {"a quote inside a field opens nothing", "a,b\"c\nd,e\n", 2},
      // Fields start after the chosen delimiter (tab), so the quote after
      // the comma is a character.
      {"a TSV with a comma", "a\tb\tc,\"x\nd\te\tf\n", 2},
      {"a TSV with a quoted line break", "name\tnote\n\"Ann\"\t\"line one\nline two\"\n", 2},
      {"a semicolon file", "a;\"b;c\nd\";e\nf;g", 2},
      {"text after a closing quote stays in the field", "\"a\"b,\"c\nd\"\n", 1},
      {"an unclosed quote runs to the end", "a,b\n\"open\n1,2\n3,4\n", 2},
      {"a record of empty fields", ",,\n", 1},
      {"only line ends", "\r\n\n\r\n", 0},
      {"empty", "", 0},
  };
  // `row.what` names the failing row in the output.
  for (const Row& row : rows) EXPECT_EQ(delimitedRecordCount(row.bytes), row.records) << row.what;
}

// `count` records after a header, each ending in `end`, each address
// quoted with a comma and a line break inside.
QByteArray addresses(int count, const QByteArray& end = "\n") {
  // The header counts as a record, so addresses(n) holds n records in total. Each record after the
  // header has a line break inside its quotes: addresses(3) is 3 records on 5 lines.
  QByteArray bytes = "name,address" + end;
  for (int i = 1; i < count; ++i) bytes += "Row " + QByteArray::number(i) + ",\"1 Mill Lane,\nLeeds\"" + end;
  return bytes;
}

// Has no header, so the count here is the record count; only the tab separates the two fields.
QByteArray tabSeparated(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes += QByteArray::number(i) + "\tnote\n";
  return bytes;
}

// Makes a document of the given name, kind and bytes, with every other field left empty.
SourceDocument file(const char* name, SourceDocumentKind kind, const QByteArray& bytes) {
  return {QLatin1String(name), kind, std::nullopt, bytes, std::nullopt, std::nullopt};
}

// Builds a result that is plain text, not a Markdown table, with the Markdown equal to the source
// text.
SanitizeSuccess resultText(const QString& sourceText) {
  SanitizeSuccess s;
  s.markdown = sourceText;
  s.sourceText = sourceText;
  return s;
}

TEST(UnreadRows, TheNoticeSaysWhichRowsTheTableLeftOut) {
  // The Markdown table is what the notice takes as a sign the engine read a table. The plain-text
  // result further down gets no notice, because its rows were all read as text.
  const SanitizeSuccess table = resultText(QStringLiteral("| name | address |\n| --- | --- |\n| Row 1 | x |\n"));
  const auto csv = [](const QByteArray& bytes) { return file("export.csv", SourceDocumentKind::csv, bytes); };
  SourceDocument decoded = csv(QByteArray());
  // With the bytes cleared, only the decoded text is left to count: 5,001 records, one past the
  // cap.
  decoded.bytes.reset();
  decoded.text = QString::fromUtf8(addresses(5001));
  struct Row {
    const char* what;
    SanitizeSuccess result;
    SourceDocument document;
    std::optional<QString> notice;
  };
  // The cap is 5,000 records, header included. 40,000 records leave rows 5,001–40,000, exactly
  // 5,000 leave none, a document of text kind gets no notice and empty bytes count nothing.
  const Row rows[] = {
      {"40,000 rows", table, csv(addresses(40000)),
       QStringLiteral("Rows 5,001–40,000 of 40,000 were not read: a table is read up to its first 5,000 rows.")},
      {"5,001 rows with CR LF", table, csv(addresses(5001, "\r\n")),
       QStringLiteral("Row 5,001 of 5,001 was not read: a table is read up to its first 5,000 rows.")},
      // Twice as many lines as records: the line breaks inside quotes do
      // not make rows.
      {"exactly 5,000 rows", table, csv(addresses(5000, "\r\n")), std::nullopt},
      {"a TSV", table, file("sheet.tsv", SourceDocumentKind::csv, tabSeparated(6000)),
       QStringLiteral("Rows 5,001–6,000 of 6,000 were not read: a table is read up to its first 5,000 rows.")},
      {"a decoded text", table, decoded,
       QStringLiteral("Row 5,001 of 5,001 was not read: a table is read up to its first 5,000 rows.")},
      {"read as plain text, so read whole", resultText(QStringLiteral("name,address\n")), csv(addresses(6000)),
       std::nullopt},
      {"not delimited data", table, file("notes.txt", SourceDocumentKind::text, tabSeparated(6000)), std::nullopt},
      {"no bytes", table, file("export.csv", SourceDocumentKind::csv, QByteArray()), std::nullopt},
  };
  // `row.what` names the failing row in the output.
  for (const Row& row : rows) EXPECT_EQ(unreadRowsNotice(row.result, row.document), row.notice) << row.what;
}

}  // namespace
}  // namespace pellorin
