/*
 * Tests sniffDocumentKind, which picks a SourceDocumentKind from optional bytes and a file name,
 * and the value behaviour of SourceDocument. The sniff table runs from content signatures, through
 * zip packages judged by their part names, to name extensions and finally a UTF-8 check on a
 * 1,024-byte prefix. The package helper places the office main part behind a 4 KB first entry, so
 * detection has to read beyond the archive's start. The second test covers equality, hashing,
 * copyWith and a diagnostic string that shows only flags, never the text.
 */
#include <gtest/gtest.h>

#include "shared/models/source_document.h"
#include "support/qt_printers.h"
#include "support/test_zip.h"

namespace pellorin {
namespace {

using testing::zipOf;

// A package whose parts come after a large first part, as LibreOffice
// writes them.
QByteArray officePackage(const QByteArray& mainPart) {
  // The first entry's 4,096 bytes push the main part well past 2 KB into the archive, which the
  // "past the first 2 KB" rows rely on.
  return zipOf({{"[Content_Types].xml", QByteArray(4096, 'x')}, {"docProps/app.xml", "<x/>"}, {mainPart, "<x/>"}});
}

// The bytes are optional, so rows with nullopt exercise sniffing by name alone.
struct SniffCase {
  const char* name;
  std::optional<QByteArray> bytes;
  const char* fileName;
  SourceDocumentKind kind;
};

TEST(SourceDocumentTest, SniffingTriesContentThenNameThenUtf8) {
  const QByteArray prose = QByteArray("Grüße aus Köln. ").repeated(80);  // 1,360 bytes
  // A valid text whose 1,024-byte prefix ends inside "ü" (2 bytes).
  QByteArray cut = QByteArray(1023, 'a') + "\xC3\xBC" + QByteArray(10, 'b');
  // ... inside a 4-byte character, one and three bytes in.
  QByteArray cut4a = QByteArray(1023, 'a') + "\xF0\x9F\x98\x80" + "tail";
  // With 1,021 'a's the four-byte character fills bytes 1,021 to 1,024, so a 1,024-byte prefix
  // keeps three of them; with 1,023 'a's it keeps one. In both cases the text must still count as
  // valid.
  QByteArray cut4c = QByteArray(1021, 'a') + "\xF0\x9F\x98\x80" + "tail";
  // C3 followed by '(' breaks UTF-8 at byte 100, well inside the prefix, so truncation cannot
  // explain it and the row expects unknown.
  QByteArray brokenInside = QByteArray(100, 'a') + "\xC3\x28" + QByteArray(10, 'b');
  // Content beats the name (PNG bytes named a.pdf give image); the name decides only when content
  // gives no kind, as for a plain zip named sheet.xlsx. A truncated archive gives unknown, and
  // upper-case "<HTML>" falls through to text.
  const SniffCase cases[] = {
      {"PNG", QByteArray("\x89PNG\r\n", 6), "a.pdf", SourceDocumentKind::image},
      {"JPEG", QByteArray("\xFF\xD8\xFF\xE0", 4), "", SourceDocumentKind::image},
      {"PDF", QByteArray("%PDF-1.7"), "notes.txt", SourceDocumentKind::pdf},
      {"EPUB", zipOf({{"mimetype", "application/epub+zip"}, {"OEBPS/a.xhtml", "<x/>"}}), "", SourceDocumentKind::epub},
      {"workbook content wins over .docx", officePackage("xl/workbook.xml"), "report.docx", SourceDocumentKind::xlsx},
      {"workbook past the first 2 KB", officePackage("xl/workbook.xml"), "", SourceDocumentKind::xlsx},
      {"word document past the first 2 KB", officePackage("word/document.xml"), "", SourceDocumentKind::docx},
      {"archive of no office kind goes by the name", zipOf({{"a.txt", "hi"}}), "sheet.xlsx", SourceDocumentKind::xlsx},
      {"archive of no known kind", zipOf({{"a.txt", "hi"}}), "bundle", SourceDocumentKind::unknown},
      {"archive cut short", officePackage("xl/workbook.xml").chopped(30), "", SourceDocumentKind::unknown},
      {"compound document", QByteArray("\xD0\xCF\x11\xE0\xA1", 5), "", SourceDocumentKind::xlsx},
      {"doctype", QByteArray("<!DOCTYPE html>"), "", SourceDocumentKind::html},
      {"lower-case html tag", QByteArray("<html>"), "", SourceDocumentKind::html},
      {"upper-case HTML tag is not sniffed", QByteArray("<HTML>"), "x", SourceDocumentKind::text},
      {"3 bytes fall back to the name", QByteArray("abc"), "NOTES.TXT", SourceDocumentKind::text},
      {"name only", std::nullopt, "scan.JPEG", SourceDocumentKind::image},
      {"tsv", std::nullopt, "a.tsv", SourceDocumentKind::csv},
      {"xls", std::nullopt, "a.xls", SourceDocumentKind::xlsx},
      {"five letters, no extension", QByteArray("hello"), "README", SourceDocumentKind::text},
      {"name ending in a point decides by content", QByteArray("hello"), "file.", SourceDocumentKind::text},
      {"no bytes, no name", std::nullopt, "file.", SourceDocumentKind::unknown},
      {"empty bytes", QByteArray(), "x", SourceDocumentKind::unknown},
      {"binary", QByteArray("\x00\x01\xFE\xFF\x80\x81", 6), "blob", SourceDocumentKind::unknown},
      {"byte-order mark is skipped", QByteArray("\xEF\xBB\xBFhi"), "x", SourceDocumentKind::text},
      {"long valid UTF-8", prose, "x", SourceDocumentKind::text},
      {"2-byte character cut by the prefix", cut, "x", SourceDocumentKind::text},
      {"4-byte character cut after 1 byte", cut4a, "x", SourceDocumentKind::text},
      {"4-byte character cut after 3 bytes", cut4c, "x", SourceDocumentKind::text},
      {"malformed inside the prefix", brokenInside, "x", SourceDocumentKind::unknown},
      {"text that is short and ends malformed", QByteArray("abc\xC3"), "x", SourceDocumentKind::unknown},
  };
  for (const SniffCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing name() of each kind lets a failure print readable kinds instead of raw enum
    // values.
    EXPECT_EQ(name(sniffDocumentKind(c.bytes, QString::fromUtf8(c.fileName))), name(c.kind));
  }
}

TEST(SourceDocumentTest, EqualityAndDiagnosticForm) {
  SourceDocument a{QStringLiteral("a.txt"), SourceDocumentKind::text, QStringLiteral("/tmp/a.txt"),
                   QByteArray("secret body"), QStringLiteral("secret body"), std::nullopt};
  SourceDocument b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // Changing the case of one byte makes the documents unequal, so equality covers the bytes as
  // well as the text.
  b.bytes = QByteArray("secret bodY");
  EXPECT_NE(a, b);
  // copyWith replaces only the text; the bytes stay those of the original.
  EXPECT_EQ(a.copyWith(QStringLiteral("new")).text, QStringLiteral("new"));
  EXPECT_EQ(a.copyWith(QStringLiteral("new")).bytes, a.bytes);

  const QString text = a.toString();
  EXPECT_EQ(text, QStringLiteral("SourceDocument(name=a.txt, kind=SourceDocumentKind.text, hasPath=true, "
                                 "hasBytes=true, hasText=true, isBatch=false)"));
  // The diagnostic form reports which fields are present, so the document's body never reaches a
  // log.
  EXPECT_FALSE(text.contains(QStringLiteral("secret")));
}

}  // namespace
}  // namespace pellorin
