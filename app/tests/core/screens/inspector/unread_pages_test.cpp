// What of a PDF a result leaves out, told from the files people make (a
// LibreOffice letter with a scanned page after it, a 60-page scan) and from
// the engine's page count against the pages its text holds.
#include "core/screens/inspector/unread_pages.h"

#include <QFile>

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Reads a named file from the PELLORIN_INSPECTOR_FIXTURES directory. A file that cannot be opened
// fails the test under its own name.
QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(PELLORIN_INSPECTOR_FIXTURES "/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// pdfPageCount answers the /Count of a /Type /Pages node. In the nested row the root's 7 already
// holds its kids' 4 and 3, so they are not added again.
TEST(UnreadPages, APdfsPageCountIsReadFromItsPageTree) {
  struct Row {
    const char* what;
    QByteArray bytes;
    std::optional<qint64> pages;
  };
  // A /Page or /PagesX node, a tree without /Count, bytes without the %PDF header and empty bytes
  // all give no count.
  const Row rows[] = {
      {"a letter and a scanned page", fixture("text_then_scan.pdf"), 2},
      {"a 60-page scan", fixture("scan_60_pages.pdf"), 60},
      // Nested page tree nodes: the root counts them all.
      {"nested nodes", "%PDF-1.4\n1 0 obj << /Type /Pages /Kids [2 0 R 3 0 R] /Count 7 >> endobj\n"
                       "2 0 obj << /Type/Pages /Parent 1 0 R /Count 4 >> endobj\n"
                       "3 0 obj <</Count 3/Type /Pages/Parent 1 0 R>> endobj\n", 7},
      {"a page is no page tree", "%PDF-1.4\n4 0 obj << /Type /Page /Count 9 >> endobj\n", std::nullopt},
      {"a look-alike name", "%PDF-1.4\n1 0 obj << /Type /PagesX /Count 9 >> endobj\n", std::nullopt},
      {"no count", "%PDF-1.4\n1 0 obj << /Type /Pages /Kids [] >> endobj\n", std::nullopt},
      {"no PDF", "/Type /Pages /Count 3", std::nullopt},
      {"empty", "", std::nullopt},
  };
  // `row.what` names the failing row, because the loop itself shows nothing.
  for (const Row& row : rows) EXPECT_EQ(pdfPageCount(row.bytes), row.pages) << row.what;
}

// Builds a result whose Markdown and source text are the same text, with the engine's page count
// set.
SanitizeSuccess pdfResult(qint64 pageCount, const QString& sourceText) {
  SanitizeSuccess s;
  s.markdown = sourceText;
  s.sourceText = sourceText;
  s.pageCount = pageCount;
  return s;
}

TEST(UnreadPages, TheNoticeSaysWhichPagesWereNotReadAndWhy) {
  // The two documents differ only in name and kind; their other fields are left empty.
  const SourceDocument pdf{QStringLiteral("letter.pdf"), SourceDocumentKind::pdf, std::nullopt, QByteArray(),
                           std::nullopt, std::nullopt};
  const SourceDocument docx{QStringLiteral("letter.docx"), SourceDocumentKind::docx, std::nullopt, QByteArray(),
                            std::nullopt, std::nullopt};
  struct Row {
    const char* what;
    SanitizeSuccess result;
    SourceDocument document;
    std::optional<qint64> recognisedPages;
    std::optional<QString> notice;
  };
  // The rows show unread pages as the page count minus the text's blank-line-separated blocks,
  // with no notice once the blocks reach the count. For example, 5 pages of "one\n\ntwo" leave 2
  // blocks, so 3 pages are unread, while 3 blocks on 2 pages give nothing.
  const Row rows[] = {
      {"every page read", pdfResult(2, QStringLiteral("Page one\nline two\n\nPage two")), pdf, std::nullopt,
       std::nullopt},
      {"a scanned page after a text page", pdfResult(2, QStringLiteral("Dear Ms Whitfield,\nKind regards")), pdf,
       std::nullopt,
       QStringLiteral("1 of 2 pages has no text layer (a scanned image or an empty page) and was not read: text "
                      "recognition runs only on a PDF without any text.")},
      {"three of five", pdfResult(5, QStringLiteral("one\n\ntwo")), pdf, std::nullopt,
       QStringLiteral("3 of 5 pages have no text layer (scanned images or empty pages) and were not read: text "
                      "recognition runs only on a PDF without any text.")},
      {"a blank line inside a page is no missing page", pdfResult(2, QStringLiteral("a\n\nb\n\nc")), pdf,
       std::nullopt, std::nullopt},
      {"not a PDF", pdfResult(1, QString()), docx, std::nullopt, std::nullopt},
      {"a 60-page scan", pdfResult(1, QStringLiteral("recognised")), pdf, 60,
       QStringLiteral("Pages 51–60 of 60 were not read: text recognition reads at most the first 50 pages of a "
                      "scanned PDF.")},
      {"a 51-page scan", pdfResult(1, QStringLiteral("recognised")), pdf, 51,
       QStringLiteral("Page 51 of 51 was not read: text recognition reads at most the first 50 pages of a "
                      "scanned PDF.")},
      {"a 50-page scan is read whole", pdfResult(1, QStringLiteral("recognised")), pdf, 50, std::nullopt},
  };
  // When `recognisedPages` is set, text recognition's 50-page cap decides the notice. 60 pages
  // leave pages 51–60, 51 pages leave the single page 51 in the singular form, and 50 pages leave
  // none.
  for (const Row& row : rows) {
    EXPECT_EQ(unreadPagesNotice(row.result, row.document, row.recognisedPages), row.notice) << row.what;
  }
}

}  // namespace
}  // namespace pellorin
