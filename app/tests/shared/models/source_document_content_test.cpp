/*
 * Checks two content rules for dropped files. checkDocumentContent either returns the kind the
 * bytes show or an error string, and the first table checks both outcomes, name against content.
 * bytesForEngine turns bytes of a known kind into what the engine reads, and the second table
 * checks that by kind and encoding. The two helpers build reproducible binary noise and marked
 * UTF-16 text so each row can stay on one line, and zip packages come from the support helper
 * zipOf. Each row is checked on its own, with no state passed between rows or tests.
 */
#include "shared/models/source_document_content.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/test_zip.h"

namespace pellorin {
namespace {

// The fixed seed makes the noise the same on every run, so rows that rely on it being binary, such
// as the 3 KB "broken.pdf" from seed 7, stay reproducible; bounded(256) lets a byte take any of
// its 256 values.
QByteArray randomBytes(qsizetype n, quint32 seed) {
  QRandomGenerator rng(seed);
  QByteArray out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng.bounded(256));
  return out;
}

// Writes the mark FF FE, then each UTF-16 code unit low byte first; "ü" (U+00FC) becomes FC 00.
// QString iteration yields code units, so a character outside the basic plane comes out as its two
// surrogates.
QByteArray utf16le(const QString& text) {
  QByteArray out("\xFF\xFE");
  for (const QChar c : text) {
    out += static_cast<char>(c.unicode() & 0xFF);
    out += static_cast<char>(c.unicode() >> 8);
  }
  return out;
}

// What a file's content says against what its name claims, one row per
// kind of file a user may drop: real files keep working and are labelled by
// their content; a name the content does not bear out is refused with the
// reason the window shows after "Could not read <name>: ".
TEST(DocumentContent, AFileIsReadAsWhatItsContentIsNeverAsWhatItsNameClaims) {
  // The two packages differ only in the name of their main part, so "ledger.docx" coming back as
  // xlsx shows the checker reading part names rather than the file's extension.
  const QByteArray docx = testing::zipOf({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}});
  const QByteArray xlsx = testing::zipOf({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<wb/>"}});
  // A package holding only a mimetype entry: the "odt.docx" row expects it accepted as docx,
  // leaving the final word to the DOCX reader.
  const QByteArray odt = testing::zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"}});
  // An 8-byte header followed by 504 zero bytes, 512 in all; the rows expect it labelled xlsx
  // under the name "old.xls".
  const QByteArray compound = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
  // The explicit length 16 is needed because the literal holds NUL bytes, and QByteArray would
  // otherwise stop at the first one.
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Plain ASCII prose, long enough to be judged as text; the same bytes under names claiming
  // binary formats show those names refused.
  const QByteArray prose = QByteArray("Quarterly report, prepared by the finance team.\n").repeated(40);
  // A row with an empty kind must be refused, and then its reason must match the error string
  // exactly.
  struct Row {
    const char* fileName;
    QByteArray bytes;
    std::optional<SourceDocumentKind> kind;  // none: refused
    const char* reason;                      // when refused
  };
  const Row rows[] = {
      // Real files.
      {"report.pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", SourceDocumentKind::pdf, ""},
      {"mailed.pdf", QByteArray("Content-Type: application/pdf\r\n\r\n%PDF-1.4\n"), SourceDocumentKind::pdf, ""},
      {"letter.docx", docx, SourceDocumentKind::docx, ""},
      {"ledger.xlsx", xlsx, SourceDocumentKind::xlsx, ""},
      {"old.xls", compound, SourceDocumentKind::xlsx, ""},
      {"scan.png", png, SourceDocumentKind::image, ""},
      {"notes.txt", prose, SourceDocumentKind::text, ""},
      {"notes.md", "# Title\n\nBody\n", SourceDocumentKind::text, ""},
      {"table.csv", "a,b\n1,2\n", SourceDocumentKind::csv, ""},
      {"page.html", "  <html><body>x</body></html>", SourceDocumentKind::html, ""},
      {"README", prose, SourceDocumentKind::text, ""},
      {"empty.txt", "", SourceDocumentKind::text, ""},
      {"latin.txt", QByteArray("Caf\xE9 cr\xE8me for the board meeting.\n"), SourceDocumentKind::text, ""},
      {"wide.txt", utf16le(QStringLiteral("Grüße, Ελλάδα\r\n")), SourceDocumentKind::text, ""},
      // Labelled by content, whatever the name.
      {"report.docx", "%PDF-1.7\n", SourceDocumentKind::pdf, ""},
      {"ledger.docx", xlsx, SourceDocumentKind::xlsx, ""},
      {"photo.pdf", png, SourceDocumentKind::image, ""},
      {"odt.docx", odt, SourceDocumentKind::docx, ""},  // a ZIP package: its reader judges it
      // Names the content does not bear out.
      {"broken.pdf", randomBytes(3 * 1024, 7), std::nullopt,
       "the name says PDF, but the content is not a PDF document."},
      {"fake.docx", prose, std::nullopt, "the name says DOCX, but the content is not a DOCX document (a ZIP package)."},
      {"fake.xlsx", prose, std::nullopt,
       "the name says XLSX, but the content is not an XLSX workbook (a ZIP package)."},
      {"fake.epub", prose, std::nullopt, "the name says EPUB, but the content is not an EPUB book (a ZIP package)."},
      {"fake.xls", prose, std::nullopt, "the name says XLS, but the content is not an Excel 97-2003 workbook."},
      {"letter.xls", docx, SourceDocumentKind::docx, ""},
      {"fake.png", prose, std::nullopt, "the name says PNG, but the content is not a PNG image."},
      {"empty.pdf", "", std::nullopt, "the file is empty."},
      // Text kinds whose bytes are not text.
      {"random.txt", randomBytes(3 * 1024, 11), std::nullopt, "the content is not text: it holds binary data."},
      {"nul.md", QByteArray("ab\0cd", 5), std::nullopt, "the content is not text: it holds binary data."},
      {"noise.csv", QByteArray("\xC3\x28\xA0\xA1\xE2\x28\xA1\xF0\x28\x8C\xBC", 11).repeated(50), std::nullopt,
       "the content is not text: it is mostly bytes that are not UTF-8 characters."},
      {"program", randomBytes(4096, 3), std::nullopt, "the content is not text: it holds binary data."},
      {"odd.txt", QByteArray("\xFF\xFE" "a", 3), std::nullopt,
       "the content is not text: it starts like UTF-16 text but does not decode as such."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    // The file name is passed as Latin-1, which the ASCII names in the table allow.
    const auto checked = checkDocumentContent(row.bytes, QString::fromLatin1(row.fileName));
    if (row.kind) {
      ASSERT_TRUE(checked.has_value()) << checked.error().toStdString();
      EXPECT_EQ(*checked, *row.kind);
    } else {
      ASSERT_FALSE(checked.has_value()) << toString(*checked).toStdString();
      EXPECT_EQ(checked.error(), QString::fromUtf8(row.reason));
    }
  }
}

// Per the rows, text and CSV in UTF-16 or Windows-1252 come out as UTF-8 (the byte E9 in
// "Pr\xE9nom" becomes C3 A9), UTF-8 keeps its mark, HTML keeps its own encoding, a PDF loses
// whatever comes before "%PDF", and an image is returned unchanged.
TEST(DocumentContent, TheEngineGetsUtf8TextAndAPdfFromItsHeaderOn) {
  struct Row {
    const char* what;
    SourceDocumentKind kind;
    QByteArray bytes;
    QByteArray forEngine;
  };
  // A big-endian mark and two code units, six bytes counted explicitly because of the NULs; the
  // same bytes appear again as an image row to show that binary kinds are never converted.
  const QByteArray be("\xFE\xFF\0H\0i", 6);
  const Row rows[] = {
      {"UTF-16 little-endian text", SourceDocumentKind::text, utf16le(QStringLiteral("Grüße")), "Grüße"},
      {"UTF-16 big-endian CSV", SourceDocumentKind::csv, be, "Hi"},
      {"UTF-8 stays as it is", SourceDocumentKind::text, "\xEF\xBB\xBFplain", "\xEF\xBB\xBFplain"},
      {"UTF-16 without a mark", SourceDocumentKind::text, QByteArray("H\0i\0", 4), "Hi"},
      {"a Windows-1252 CSV", SourceDocumentKind::csv, "Nom;Pr\xE9nom\r\n", "Nom;Pr\xC3\xA9nom\r\n"},
      // Its reader honours the charset it declares.
      {"an HTML page keeps its encoding", SourceDocumentKind::html, "<html><meta charset=windows-1252>caf\xE9",
       "<html><meta charset=windows-1252>caf\xE9"},
      {"a PDF after some junk", SourceDocumentKind::pdf, "junk\r\n%PDF-1.4\n", "%PDF-1.4\n"},
      {"a PDF at the start", SourceDocumentKind::pdf, "%PDF-1.4\n", "%PDF-1.4\n"},
      {"an image is never text", SourceDocumentKind::image, be, be},
  };
  // The row's description is streamed with the failure because the loop sets no scoped trace.
  for (const Row& row : rows) EXPECT_EQ(bytesForEngine(row.kind, row.bytes), row.forEngine) << row.what;
}

}  // namespace
}  // namespace pellorin
