// The audit report sheet offscreen, with fake dialogs and share service.
#include "features/export_sheets/audit_report_sheet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "kit/views/themed_widgets.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"
#include "sheet_test_support.h"

namespace pellorin {
namespace {

using testing::button;
using testing::overwriteDialogs;
using testing::readAll;
using testing::settle;

// The dotted, capitalised name with a space shows how the default file name is folded to
// q3-report-final. Without a document the text counts as pasted. The NAME finding holds non-ASCII
// text so the UTF-8 writing is exercised.
AuditReportSheet::Inputs inputs(bool withDocument = true) {
  AuditReportSheet::Inputs in;
  if (withDocument) in.document = SourceDocument{QStringLiteral("Q3 Report.final.PDF"), SourceDocumentKind::pdf, QStringLiteral("/d/q3.pdf"), std::nullopt, std::nullopt, std::nullopt};
  in.result.findings = {{QStringLiteral("EMAIL"), 1, QStringLiteral("dana@example.com"), QStringLiteral("[EMAIL_1]")},
                        {QStringLiteral("NAME"), 1, QStringLiteral("דנה • כהן"), QStringLiteral("[NAME_1]")}};
  in.result.redactions = 2;
  return in;
}

class AuditReportSheetTest : public testing::SheetTest<AuditReportSheet> {
 protected:
  // Each opening replaces sheet with the newly shown one and settles, so its widgets are in place.
  AuditReportSheet* open(bool withDocument = true) {
    sheet = AuditReportSheet::show(&window, inputs(withDocument));
    settle();
    return sheet;
  }
  QString target(const QString& name) { return dir.filePath(name); }
};

TEST_F(AuditReportSheetTest, StartsAtSummaryAndWarnsOnlyForFullValues) {
  open();
  EXPECT_EQ(sheet->detail(), AuditReportDetail::summary);
  auto* warning = sheet->findChild<QWidget*>(QStringLiteral("fullValuesWarning"));
  EXPECT_FALSE(warning->isVisible());
  // The warning shows only while the full detail level is chosen.
  button(sheet, QStringLiteral("detailFull"))->click();
  EXPECT_TRUE(warning->isVisible());
  button(sheet, QStringLiteral("detailMasked"))->click();
  EXPECT_FALSE(warning->isVisible());
}

TEST_F(AuditReportSheetTest, SavesMaskedMarkdownAsUtf8AndCloses) {
  open();
  const QString path = target(QStringLiteral("r.md"));
  // The fake dialog answers the next save request with this path.
  platform.dialogs->saveAnswers.enqueue(path);
  button(sheet, QStringLiteral("detailMasked"))->click();
  button(sheet, QStringLiteral("auditSaveMarkdown"))->click();
  // A successful save closes the sheet by itself; the guarded pointer turns null once the sheet is
  // deleted.
  ASSERT_TRUE(testing::waitUntil([&] { settle(); return sheet.isNull(); }));
  const QByteArray bytes = readAll(path);
  const QString text = QString::fromUtf8(bytes);
  EXPECT_EQ(text.toUtf8(), bytes);  // valid UTF-8 round trip
  EXPECT_TRUE(text.contains(QStringLiteral("| Email addresses | 1 | 1 | d•••@example.com |")));
  EXPECT_TRUE(text.contains(QStringLiteral("| Detail level | Masked previews |")));
  EXPECT_FALSE(text.contains(QStringLiteral("dana@example.com")));
  ASSERT_EQ(platform.dialogs->saveRequests.size(), 1);
  // The default name starts with a fixed prefix and the folded document name, and ends in the
  // chosen format's extension.
  EXPECT_TRUE(platform.dialogs->saveRequests[0].defaultName.startsWith(QStringLiteral("privacy-audit-q3-report-final-")));
  EXPECT_TRUE(platform.dialogs->saveRequests[0].defaultName.endsWith(QStringLiteral(".md")));
  EXPECT_EQ(SnackBar::current(&window), QStringLiteral("Report saved"));

  // A new opening starts at Summary again.
  open();
  EXPECT_EQ(sheet->detail(), AuditReportDetail::summary);
}

TEST_F(AuditReportSheetTest, ExistingFileIsReplacedOnlyAfterOneOverwriteQuestion) {
  const struct {
    const char* name;
    bool overwrite;
  } cases[] = {{"declined", false}, {"accepted", true}};
  // Each case first writes an existing file, so the save must ask once before replacing it.
  for (const auto& c : cases) {
    const QString path = target(QStringLiteral("existing-%1.pdf").arg(QString::fromLatin1(c.name)));
    testing::writeFile(path, "old report");
    open();
    platform.dialogs->saveAnswers.enqueue(path);
    button(sheet, QStringLiteral("auditSavePdf"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return overwriteDialogs(&window) == 1; })) << c.name;
    // The sheet stays busy while the overwrite question is open.
    EXPECT_TRUE(sheet->busy());
    button(&window, c.overwrite ? QStringLiteral("overwriteConfirm") : QStringLiteral("overwriteCancel"))->click();
    // When accepted, the file is replaced with a PDF and the sheet closes; when declined, the old
    // bytes stay and the sheet stays open.
    if (c.overwrite) {
      ASSERT_TRUE(testing::waitUntil([&] { settle(); return sheet.isNull(); })) << c.name;
      EXPECT_TRUE(readAll(path).startsWith("%PDF-")) << c.name;
    } else {
      ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); })) << c.name;
      EXPECT_EQ(readAll(path), QByteArray("old report")) << c.name;
      EXPECT_FALSE(sheet.isNull()) << c.name;
    }
    EXPECT_EQ(overwriteDialogs(&window), 0) << c.name;
    // The save dialog is not asked again after the overwrite answer.
    EXPECT_EQ(platform.dialogs->saveRequests.size(), 1) << c.name;  // asked once, never again
    platform.dialogs->saveRequests.clear();
    // The sheet sits inside the modal's own layout widgets, not directly in it.
    for (QObject* up = sheet; up != nullptr; up = up->parent()) {
      if (auto* modal = qobject_cast<AdaptiveModal*>(up)) {
        modal->dismiss();
        break;
      }
    }
    settle();
  }
}

TEST_F(AuditReportSheetTest, CancelledSaveLeavesTheSheetOpen) {
  open();
  // With no answer queued, the dialog returns nothing, which the sheet treats as a cancel.
  button(sheet, QStringLiteral("auditSaveMarkdown"))->click();  // no answer queued: cancelled
  ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); }));
  EXPECT_FALSE(sheet.isNull());
}

TEST_F(AuditReportSheetTest, FailedShareShowsTheMessageAndPastedTextIsNamedDocument) {
  open(false);
  // The share fake reports failure: the sheet shows the message, but it has still handed over one
  // file, named privacy-audit-document- because there was no document.
  platform.share->answer = false;
  button(sheet, QStringLiteral("auditShare"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return !sheet->busy(); }));
  EXPECT_EQ(SnackBar::current(&window), QStringLiteral("Could not open the shared files in a file manager."));
  ASSERT_EQ(platform.share->shared.size(), 1);
  EXPECT_TRUE(platform.share->shared[0][0].name.startsWith(QStringLiteral("privacy-audit-document-")));
  EXPECT_FALSE(sheet.isNull());  // the sheet stays open after sharing
}

}  // namespace
}  // namespace pellorin
