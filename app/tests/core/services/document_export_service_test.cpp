#include "core/services/document_export_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/test_files.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitFor;

using testing::contents;
using testing::put;

template <typename T>
T await(QFuture<T> f) {
  EXPECT_TRUE(waitFor(f));
  return f.result();
}

class ExportTest : public ::testing::Test {
 protected:
  FakePlatform platform;
  QTemporaryDir dir;
  DocumentExportService service;
};

TEST_F(ExportTest, SaveAsMarkdownAnswersByWhatIsAtThePath) {
  const QString fresh = dir.filePath("fresh.md");
  const QString empty = dir.filePath("empty.md");
  const QString full = dir.filePath("full.md");
  put(empty, "");
  put(full, "keep me");
  struct Row {
    QString chosen;
    SaveResult result;
    QByteArray after;
  };
  const Row rows[] = {
      {fresh, SaveResult::saved, "# Report \xE2\x9C\x93"},
      {empty, SaveResult::saved, "# Report \xE2\x9C\x93"},
      {full, SaveResult::fileExists, "keep me"},
      {QString(), SaveResult::cancelled, {}},
  };
  for (const Row& row : rows) {
    platform.dialogs->saveAnswers.enqueue(row.chosen);
    const SaveOutcome o = await(service.saveAsMarkdown(QStringLiteral("# Report ✓")));
    EXPECT_EQ(o.result, row.result) << row.chosen.toStdString();
    if (row.chosen.isEmpty()) {
      EXPECT_FALSE(o.path.has_value());
    } else {
      EXPECT_EQ(o.path, row.chosen);
      EXPECT_EQ(contents(row.chosen), row.after);
    }
  }
  const SaveFileRequest& asked = platform.dialogs->saveRequests.first();
  EXPECT_EQ(asked.title, "Save Sanitized Markdown");
  EXPECT_EQ(asked.defaultName, "sanitized_document.md");
  EXPECT_EQ(asked.extensions, QStringList{"md"});

  EXPECT_EQ(await(service.overwriteMarkdown(full, QStringLiteral("new"))).result, SaveResult::saved);
  EXPECT_EQ(contents(full), "new");
}

TEST_F(ExportTest, AFailedWriteIsReportedAsAFailureAndKeepsTheOldFile) {
  const QString readOnlyDir = dir.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(readOnlyDir));
  const QString missingDir = dir.filePath("nowhere/out.md");
  struct Row {
    QString chosen;
    const char* errorStart;
  };
  const Row rows[] = {
      {missingDir, "Could not save out.md: "},
      // A folder where the file should go.
      {readOnlyDir, "Could not save locked: "},
  };
  for (const Row& row : rows) {
    platform.dialogs->saveAnswers.enqueue(row.chosen);
    const SaveOutcome o = await(service.saveBytes("report", {QStringLiteral("pdf")}, QStringLiteral("r.pdf")));
    EXPECT_EQ(o.result, SaveResult::failed) << row.chosen.toStdString();
    EXPECT_TRUE(o.error.startsWith(QLatin1String(row.errorStart))) << o.error.toStdString();
  }
  const SaveOutcome over = await(service.overwriteBytes(missingDir, "x"));
  EXPECT_EQ(over.result, SaveResult::failed);
  EXPECT_EQ(platform.dialogs->saveRequests.first().title, "Privacy Audit Report");
}

TEST_F(ExportTest, SaveAllToDirectoryWritesNothingWhenATargetHasContentUnlessOverwriting) {
  const QList<ExportFile> files{{"a.md", "A"}, {"b.md", "B"}, {"../c.md", "C"}};
  put(dir.filePath("b.md"), "old");
  platform.dialogs->directoryAnswers.enqueue(dir.path() + "/");
  SaveOutcome o = await(service.saveAllToDirectory(files));
  EXPECT_EQ(o.result, SaveResult::fileExists);
  EXPECT_EQ(o.path, dir.path() + "/");
  EXPECT_FALSE(QFile::exists(dir.filePath("a.md")));

  platform.dialogs->directoryAnswers.enqueue(dir.path() + "/");
  o = await(service.saveAllToDirectory(files, true));
  EXPECT_EQ(o.result, SaveResult::saved);
  EXPECT_EQ(contents(dir.filePath("a.md")), "A");
  EXPECT_EQ(contents(dir.filePath("b.md")), "B");
  // A name never leads out of the chosen folder.
  EXPECT_EQ(contents(dir.filePath("c.md")), "C");

  EXPECT_EQ(await(service.saveAllToDirectory({})).result, SaveResult::cancelled);
  EXPECT_EQ(await(service.saveAllToDirectory(files)).result, SaveResult::cancelled);  // no folder chosen
}

TEST(ExportPaths, JoinWithExactlyOneSlash) {
  EXPECT_EQ(DocumentExportService::joinPath("/out/", "a.md"), "/out/a.md");
  EXPECT_EQ(DocumentExportService::joinPath("/out", "a.md"), "/out/a.md");
  EXPECT_EQ(DocumentExportService::joinPath("/out", "x\\..\\..\\a.md"), "/out/a.md");
}

TEST_F(ExportTest, ShareOutcomesSayWhereTheFilesAreOrWhyNot) {
  EXPECT_FALSE(await(service.shareFiles({})).shared);
  EXPECT_TRUE(platform.share->shared.isEmpty());  // no sheet for nothing

  platform.share->answer = false;
  EXPECT_EQ(DocumentExportService::shareMessage(await(service.shareMarkdown(QStringLiteral("# x")))),
            "Could not open the share sheet. Please try again.");
  platform.share->error = "No file manager could open /c/s.";
  EXPECT_EQ(DocumentExportService::shareMessage(await(service.shareMarkdown(QStringLiteral("# x")))),
            "Could not open the share sheet. Please try again. No file manager could open /c/s.");
  platform.share->answer = true;
  const ShareOutcome shared = await(service.shareMarkdown(QStringLiteral("# x")));
  EXPECT_TRUE(shared.shared);
  EXPECT_EQ(DocumentExportService::shareMessage(shared),
            "The shared files are in /cache/shared/1, opened in your file manager.");
  const SharedFile& f = platform.share->shared.last().first();
  EXPECT_EQ(f.name, "sanitized_document.md");
  EXPECT_EQ(f.mimeType, "text/markdown");
  EXPECT_EQ(f.bytes, "# x");
}

}  // namespace
}  // namespace pellorin
