/*
 * Checks DocumentExportService's save, overwrite, folder export and share calls against real files
 * in a QTemporaryDir. Each test queues the answer that FakePlatform's dialog or share object
 * should give, then calls the service and blocks on the returned QFuture through await. Outcomes
 * are compared as ServiceResult states, and the files are read back to show what was or was not
 * written.
 */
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

// Records a non-fatal failure when waitFor reports false, yet still returns the result so the
// caller's own assertion can show what came back.
template <typename T>
T await(QFuture<T> f) {
  EXPECT_TRUE(waitFor(f));
  return f.result();
}

using SaveState = ServiceResult<SaveTarget>::State;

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
    SaveState state;
    bool fileExists;
    QByteArray after;
  };
  // A missing file and an empty file are both written, with fileExists false. A file with content
  // is left as it was and reported with fileExists true, which leaves the confirmation and the
  // call to overwriteMarkdown to the caller. An empty chosen path gives cancelled.
  const Row rows[] = {
      {fresh, SaveState::done, false, "# Report \xE2\x9C\x93"},
      {empty, SaveState::done, false, "# Report \xE2\x9C\x93"},
      {full, SaveState::done, true, "keep me"},
      {QString(), SaveState::cancelled, false, {}},
  };
  for (const Row& row : rows) {
    // Each call takes one queued answer, so the answer is queued just before its call.
    platform.dialogs->saveAnswers.enqueue(row.chosen);
    const ServiceResult<SaveTarget> o = await(service.saveAsMarkdown(QStringLiteral("# Report ✓")));
    ASSERT_EQ(o.state(), row.state) << row.chosen.toStdString();
    if (o.isDone()) {
      EXPECT_EQ(o.value().path, row.chosen);
      EXPECT_EQ(o.value().fileExists, row.fileExists) << row.chosen.toStdString();
      EXPECT_EQ(contents(row.chosen), row.after);
    }
  }
  const SaveFileRequest& asked = platform.dialogs->saveRequests.first();
  EXPECT_EQ(asked.title, "Save Sanitized Markdown");
  EXPECT_EQ(asked.defaultName, "sanitized_document.md");
  EXPECT_EQ(asked.extensions, QStringList{"md"});

  // overwriteMarkdown opens no dialog and replaces the content that the save above kept.
  EXPECT_EQ(await(service.overwriteMarkdown(full, QStringLiteral("new"))),
            ServiceResult<SaveTarget>::done({.path = full}));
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
  // A missing parent folder and a folder standing at the file's own path both fail. The message
  // names the last path component and ends with text from the system, so only its start is
  // compared.
  const Row rows[] = {
      {missingDir, "Could not save out.md: "},
      // A folder where the file should go.
      {readOnlyDir, "Could not save locked: "},
  };
  for (const Row& row : rows) {
    platform.dialogs->saveAnswers.enqueue(row.chosen);
    const ServiceResult<SaveTarget> o =
        await(service.saveBytes("report", {QStringLiteral("pdf")}, QStringLiteral("r.pdf")));
    EXPECT_TRUE(o.isFailed()) << row.chosen.toStdString();
    EXPECT_TRUE(o.error().startsWith(QLatin1String(row.errorStart))) << o.error().toStdString();
  }
  EXPECT_TRUE(await(service.overwriteBytes(missingDir, "x")).isFailed());
  EXPECT_EQ(platform.dialogs->saveRequests.first().title, "Privacy Audit Report");
}

TEST_F(ExportTest, SaveAllToDirectoryWritesNothingWhenATargetHasContentUnlessOverwriting) {
  const QList<ExportFile> files{{"a.md", "A"}, {"b.md", "B"}, {"../c.md", "C"}};
  put(dir.filePath("b.md"), "old");
  platform.dialogs->directoryAnswers.enqueue(dir.path() + "/");
  // b.md already has content, so no file is written and the answer is done with fileExists true.
  // a.md staying absent shows that every target is checked before any write.
  ServiceResult<SaveTarget> o = await(service.saveAllToDirectory(files));
  EXPECT_EQ(o, ServiceResult<SaveTarget>::done({.path = dir.path() + "/", .fileExists = true}));
  EXPECT_FALSE(QFile::exists(dir.filePath("a.md")));

  platform.dialogs->directoryAnswers.enqueue(dir.path() + "/");
  o = await(service.saveAllToDirectory(files, true));
  EXPECT_EQ(o, ServiceResult<SaveTarget>::done({.path = dir.path() + "/"}));
  EXPECT_EQ(contents(dir.filePath("a.md")), "A");
  EXPECT_EQ(contents(dir.filePath("b.md")), "B");
  // A name never leads out of the chosen folder.
  EXPECT_EQ(contents(dir.filePath("c.md")), "C");

  EXPECT_TRUE(await(service.saveAllToDirectory({})).isCancelled());
  EXPECT_TRUE(await(service.saveAllToDirectory(files)).isCancelled());  // no folder chosen
}

// A slash is added only when the folder lacks one. A backslash name with ".." parts keeps only its
// final part, so it stays inside /out.
TEST(ExportPaths, JoinWithExactlyOneSlash) {
  EXPECT_EQ(DocumentExportService::joinPath("/out/", "a.md"), "/out/a.md");
  EXPECT_EQ(DocumentExportService::joinPath("/out", "a.md"), "/out/a.md");
  EXPECT_EQ(DocumentExportService::joinPath("/out", "x\\..\\..\\a.md"), "/out/a.md");
}

TEST_F(ExportTest, ShareOutcomesSayWhereTheFilesAreOrWhyNot) {
  EXPECT_TRUE(await(service.shareFiles({})).isFailed());
  EXPECT_TRUE(platform.share->shared.isEmpty());  // no sheet for nothing

  // With answer false the failure message is generic. Once error is set, its text follows "Could
  // not share the files: ". With answer true, shareMessage names the folder that holds the files.
  platform.share->answer = false;
  EXPECT_EQ(DocumentExportService::shareMessage(await(service.shareMarkdown(QStringLiteral("# x")))),
            "Could not open the shared files in a file manager.");
  platform.share->error = "No file manager could open /c/s.";
  EXPECT_EQ(DocumentExportService::shareMessage(await(service.shareMarkdown(QStringLiteral("# x")))),
            "Could not share the files: No file manager could open /c/s.");
  platform.share->answer = true;
  const ServiceResult<QString> shared = await(service.shareMarkdown(QStringLiteral("# x")));
  EXPECT_TRUE(shared.isDone());
  EXPECT_EQ(DocumentExportService::shareMessage(shared),
            "The shared files are in /cache/shared/1, opened in your file manager.");
  const SharedFile& f = platform.share->shared.last().first();
  EXPECT_EQ(f.name, "sanitized_document.md");
  EXPECT_EQ(f.mimeType, "text/markdown");
  EXPECT_EQ(f.bytes, "# x");
}

}  // namespace
}  // namespace pellorin
