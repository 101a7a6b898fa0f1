// The NotebookLM export sheet offscreen, with fake dialogs and share service.
#include "features/export_sheets/notebooklm_export_sheet.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/screens/batch/batch_notifier.h"
#include "kit/views/themed_widgets.h"
#include "sheet_test_support.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"

namespace pellorin {
namespace {

using testing::button;
using testing::overwriteDialogs;
using testing::readAll;
using testing::settle;

// Builds a success holding only what the sheet reads here: the sanitized markdown it splits and
// the optional source document that names the files. Every other field stays default-constructed.
InspectorSuccess successOf(const DocumentText& markdown, std::optional<SourceDocument> document) {
  InspectorSuccess s;
  s.result.markdown = markdown;
  s.document = std::move(document);
  return s;
}

// A text-kind document known by its name. Only the batch test passes `names`, listing the files
// that were merged.
SourceDocument named(const QString& name, std::optional<QStringList> names = std::nullopt) {
  return SourceDocument{name, SourceDocumentKind::text, std::nullopt, std::nullopt, QStringLiteral("x"), std::move(names)};
}

// Gives exactly n words: words(3) is "word word word ", 15 characters with a trailing space. The
// reservation of 6 per word leaves room to spare.
QString words(int n) {
  QString out;
  out.reserve(n * 6);
  for (int i = 0; i < n; ++i) out += QStringLiteral("word ");
  return out;
}

class NotebooklmSheetTest : public testing::SheetTest<NotebooklmExportSheet> {
 protected:
  // Shows the sheet and waits up to 20 s for its first split. result() stays empty until the split
  // lands, so no label or button is read before then.
  void open(const InspectorSuccess& success) {
    sheet = NotebooklmExportSheet::show(&window, success);
    ASSERT_TRUE(testing::waitUntil([&] { return sheet->result().has_value(); }, 20000));
    settle();
  }
  // Returns an empty string when no such label exists, so a missing widget fails the comparison
  // instead of dereferencing null.
  QString label(const QString& name) {
    settle();
    auto* l = sheet->findChild<QLabel*>(name);
    return l ? l->text() : QString();
  }
  bool has(const QString& name) {
    settle();
    return sheet->findChild<QWidget*>(name) != nullptr;
  }
};

TEST_F(NotebooklmSheetTest, ShortDocumentIsOneSourceSavedUnderItsStem) {
  open(successOf(QStringLiteral("# Findings\n\nAll clear."), named(QStringLiteral("report.final.pdf"))));
  // The default limit, 475,000, is below the 500,000 that the label gives as NotebookLM's.
  EXPECT_EQ(sheet->wordLimit(), 475000);
  // Four whitespace-separated tokens: "#", "Findings", "All" and "clear.". The title line adds
  // seven (#, report.final.pdf, the dash, Part, 1, of, 1), which gives the 11 expected below.
  EXPECT_EQ(label(QStringLiteral("notebooklmWords")), QStringLiteral("4 words in the sanitized document"));
  EXPECT_EQ(label(QStringLiteral("notebooklmSources")), QStringLiteral("Exports 1 source for NotebookLM"));
  // The source holds a title line ("# report.final.pdf — Part 1 of 1") the
  // document does not: its larger count says so.
  EXPECT_EQ(label(QStringLiteral("notebooklmLargest")),
            QStringLiteral("Largest source: 11 words with its title line (NotebookLM limit: 500,000)"));
  // One source gets the single-source hint and never the too-many warning.
  EXPECT_TRUE(has(QStringLiteral("notebooklmSingleHint")));
  EXPECT_FALSE(has(QStringLiteral("notebooklmTooMany")));

  // The fake folder dialog returns queued answers in order; this one answers the save's folder
  // question.
  platform.dialogs->directoryAnswers.enqueue(dir.path());
  button(sheet, QStringLiteral("notebooklmSaveAll"))->click();
  // A successful save closes the sheet. settle() inside the wait runs the deferred delete that
  // nulls the QPointer.
  ASSERT_TRUE(testing::waitUntil([&] { settle(); return sheet.isNull(); }));
  EXPECT_EQ(platform.dialogs->directoryTitles, QStringList{QStringLiteral("Choose a folder for the NotebookLM sources")});
  // Only the last suffix is dropped from "report.final.pdf", and part numbers are padded to two
  // digits on both sides of "of".
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.final-notebooklm-part-01-of-01.md")});
  // The file is the title line, a blank line, then the markdown unchanged.
  EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("report.final-notebooklm-part-01-of-01.md")))),
            QStringLiteral("# report.final.pdf \u2014 Part 1 of 1\n\n# Findings\n\nAll clear."));
  EXPECT_EQ(SnackBar::current(&window), QStringLiteral("Saved 1 file"));
}

// The same whether the result is held as UTF-16 or, as the engine gives
// it, as UTF-8.
TEST_F(NotebooklmSheetTest, BatchTextIsMergedAndNamedAsSources) {
  const QStringList names{QStringLiteral("a.pdf"), QStringLiteral("b.docx"), QStringLiteral("c.csv")};
  const QString accented = QStringLiteral("caf\u00E9 \U0001F600 \u05E9\u05DC\u05D5\u05DD ");
  const QString text = BatchNotifier::combineDocumentTexts(
      {{names[0], words(30000)}, {names[1], accented + words(30000)}, {names[2], words(30000)}});
  // The same text is run twice, once held as UTF-16 and once as UTF-8, so both storages must split
  // and name alike.
  for (const DocumentText& held : {DocumentText(text), DocumentText::fromValidUtf8(text.toUtf8())}) {
    SCOPED_TRACE(held.isUtf8() ? "UTF-8" : "UTF-16");
    open(successOf(held, named(QStringLiteral("Batch (3 files)"), names)));
    EXPECT_EQ(label(QStringLiteral("notebooklmSources")), QStringLiteral("3 documents merged into 1 source"));
    // At 475,000 the three 30,000-word documents fit one source. The new 50,000 limit starts a
    // fresh split, so the test waits for its result again before reading.
    sheet->setWordLimit(50000);
    ASSERT_TRUE(testing::waitUntil([&] { return sheet->result().has_value(); }));
    EXPECT_EQ(label(QStringLiteral("notebooklmSources")), QStringLiteral("3 documents merged into 3 sources"));
    const QList<ExportFile> files = sheet->buildFiles();
    ASSERT_EQ(files.size(), 3);
    // The batch name keeps its parentheses and turns spaces into hyphens. Batch files are numbered
    // as "source", not "part".
    EXPECT_EQ(files[1].name, QStringLiteral("Batch-(3-files)-notebooklm-source-02-of-03.md"));
    EXPECT_TRUE(QString::fromUtf8(files[1].bytes).contains(QStringLiteral("## b.docx")));
    // The accented, emoji and Hebrew run must survive the split byte-exact in both storages.
    EXPECT_TRUE(QString::fromUtf8(files[1].bytes).contains(accented));
    // Closing and settling removes this sheet before the next iteration's open() replaces `sheet`.
    sheet->close();
    settle();
  }
}

TEST_F(NotebooklmSheetTest, WithoutADocumentFilesAreNamedSanitizedDocument) {
  // With no document, the file stem falls back to "sanitized_document" and the title to "Sanitized
  // document".
  open(successOf(QStringLiteral("text"), std::nullopt));
  const QList<ExportFile> files = sheet->buildFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].name, QStringLiteral("sanitized_document-notebooklm-part-01-of-01.md"));
  EXPECT_TRUE(QString::fromUtf8(files[0].bytes).startsWith(QStringLiteral("# Sanitized document \u2014 Part 1 of 1")));
}

TEST_F(NotebooklmSheetTest, AFolderWithTheFilesIsOverwrittenOnlyAfterOneQuestion) {
  const QString existing = dir.filePath(QStringLiteral("n-notebooklm-part-01-of-01.md"));
  // Pre-creates exactly the file the sheet will write for stem "n", so the save meets a clash.
  testing::writeFile(existing, "old");
  open(successOf(QStringLiteral("new text"), named(QStringLiteral("n.md"))));

  platform.dialogs->directoryAnswers.enqueue(dir.path());
  button(sheet, QStringLiteral("notebooklmSaveAll"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return overwriteDialogs(&window) == 1; }));
  // The question names the file that is there and the folder.
  QLabel* title = nullptr;
  // Takes the visible title, since only the open question's label should be counted.
  for (QLabel* l : window.findChildren<QLabel*>(QStringLiteral("overwriteTitle")))
    if (l->isVisible()) title = l;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Overwrite n-notebooklm-part-01-of-01.md?"));
  EXPECT_TRUE(title->parentWidget()->findChild<QLabel*>(QStringLiteral("overwriteText"))->text().contains(dir.path()));
  // Cancelling must leave the old bytes, keep the sheet open and delete the dialog.
  button(&window, QStringLiteral("overwriteCancel"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); }));
  EXPECT_EQ(readAll(existing), QByteArray("old"));
  EXPECT_FALSE(sheet.isNull());
  EXPECT_EQ(overwriteDialogs(&window), 0);

  // The confirmation writes into the folder it named, without a second
  // folder dialog (an answer left queued would be another folder).
  QTemporaryDir other;
  // Two answers are queued and the request count is recorded. Only the first answer may be
  // consumed.
  platform.dialogs->directoryAnswers.enqueue(dir.path());
  platform.dialogs->directoryAnswers.enqueue(other.path());
  const int asked = platform.dialogs->directoryRequests;
  button(sheet, QStringLiteral("notebooklmSaveAll"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return overwriteDialogs(&window) == 1; }));
  button(&window, QStringLiteral("overwriteConfirm"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { settle(); return sheet.isNull(); }));
  // The file now ends in the new markdown; its title line comes first.
  EXPECT_TRUE(readAll(existing).endsWith("new text"));
  // Exactly one more folder request: confirming reuses the folder already chosen, and `other`
  // stays empty.
  EXPECT_EQ(platform.dialogs->directoryRequests, asked + 1);
  EXPECT_TRUE(QDir(other.path()).isEmpty());
  EXPECT_EQ(overwriteDialogs(&window), 0);
}

TEST_F(NotebooklmSheetTest, AFailedFolderWriteIsReportedNotTakenForASave) {
  open(successOf(QStringLiteral("text"), named(QStringLiteral("n.md"))));
  // A folder that does not exist makes the write fail. The sheet must stay open and name the file
  // in its message.
  platform.dialogs->directoryAnswers.enqueue(dir.filePath(QStringLiteral("missing/folder")));
  button(sheet, QStringLiteral("notebooklmSaveAll"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); }));
  EXPECT_FALSE(sheet.isNull());
  EXPECT_TRUE(SnackBar::current(&window).contains(QStringLiteral("n-notebooklm-part-01-of-01.md")))
      << SnackBar::current(&window).toStdString();
}

TEST_F(NotebooklmSheetTest, ShareClosesOnSuccessAndReportsAFailure) {
  open(successOf(QStringLiteral("text"), named(QStringLiteral("n.md"))));
  // The fake share reports failure. The sheet must show the message and re-enable its share
  // button.
  platform.share->answer = false;
  button(sheet, QStringLiteral("notebooklmShareAll"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); }));
  EXPECT_EQ(SnackBar::current(&window), QStringLiteral("Could not open the shared files in a file manager."));
  platform.share->answer = true;
  QPushButton* share = button(sheet, QStringLiteral("notebooklmShareAll"));
  ASSERT_TRUE(share->isEnabled());
  share->click();
  ASSERT_TRUE(testing::waitUntil([&] { settle(); return sheet.isNull(); })) << platform.share->shared.size() << " busy " << sheet->busy();
  // Two entries recorded after one failed and one successful share of a single-part export.
  EXPECT_EQ(platform.share->shared.size(), 2);
}

// Large texts split on a worker: a split for a limit no longer selected
// must not replace the newer one, whichever finishes first.
TEST_F(NotebooklmSheetTest, ALateSplitForAnOlderLimitIsDiscarded) {
  const QString text = words(2000000);
  open(successOf(text, named(QStringLiteral("big.md"))));
  // Two limit changes back to back can leave two splits of the 2,000,000-word text in flight at
  // once.
  sheet->setWordLimit(25000);
  sheet->setWordLimit(100000);
  // Right after the change, the sheet reports that it is computing and shows its counting
  // indicator.
  EXPECT_TRUE(sheet->computing());
  EXPECT_TRUE(has(QStringLiteral("notebooklmCounting")));
  ASSERT_TRUE(testing::waitUntil([&] { return sheet->result().has_value(); }, 20000));
  // Let any other worker finish and try to land.
  QThread::msleep(300);
  settle();
  EXPECT_EQ(sheet->wordLimit(), 100000);
  // 2,000,000 / 99,988 is just over 20: twenty full parts hold 1,999,760 words, leaving 240 for a
  // 21st.
  EXPECT_EQ(sheet->result()->parts.size(), 21);  // 2,000,000 / 99,988 words
  EXPECT_FALSE(has(QStringLiteral("notebooklmTooMany")));

  // At 25,000 words a part, 2,000,000 words need at least 80 parts. That passes the 50 checked
  // below and brings up the too-many warning.
  sheet->setWordLimit(25000);
  ASSERT_TRUE(testing::waitUntil([&] { return sheet->result().has_value(); }, 20000));
  EXPECT_GT(sheet->result()->parts.size(), 50);
  EXPECT_TRUE(has(QStringLiteral("notebooklmTooMany")));
}

}  // namespace
}  // namespace pellorin
