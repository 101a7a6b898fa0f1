/*
 * Tests XdgShare, which writes given files into a new folder under a share root and asks xdg-open,
 * through FakeCommandRunner, to show that folder. The cases check that the result names the
 * folder, that file names shrink to a base name and that only the owner can read the files. They
 * also check that a failed open removes the folder without naming it, that removeAllShares clears
 * the root without following a link, and that empty input or an unusable root fails before
 * anything runs.
 */
#include "platform/xdg_share.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/fake_command_runner.h"

namespace pellorin::host {
namespace {

using testing::FakeCommandRunner;

ServiceResult<QString> await(QFuture<ServiceResult<QString>> f) {
  f.waitForFinished();
  return f.result();
}

// Symbolic links to directories are listed too, which lets the removal test still see the planted
// link.
QStringList shareFolders(const QString& root) {
  return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

TEST(XdgShare, WritesPrivateFilesAndOpensTheirFolder) {
  QTemporaryDir dir;
  auto runner = std::make_shared<FakeCommandRunner>();
  XdgShare share(dir.filePath("shared"), runner);
  const ServiceResult<QString> outcome =
      await(share.shareFiles({{"report.md", "# r", "text/markdown"}, {"../../evil.md", "e", "text/markdown"}}));
  ASSERT_TRUE(outcome.isDone());
  ASSERT_EQ(runner->calls.size(), 1);
  EXPECT_EQ(runner->calls[0].program, "xdg-open");
  const QStringList folders = shareFolders(dir.filePath("shared"));
  ASSERT_EQ(folders.size(), 1);
  const QString folder = dir.filePath("shared/" + folders[0]);
  EXPECT_EQ(outcome.value(), folder) << "the user is told where the files are";
  EXPECT_EQ(runner->calls[0].arguments, QStringList{QUrl::fromLocalFile(folder).toString()});
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"evil.md", "report.md"}));
  // In Qt's permission flags 0x0077 covers every group and other bit, so the folder must be
  // owner-only.
  EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0);  // nobody else may look in
  EXPECT_EQ(QFile::permissions(folder + "/report.md") & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST(XdgShare, IsNotSharedAndLeavesNothingWhenTheFileManagerCannotBeOpened) {
  struct Row {
    CommandResult result;
    bool shared;
    const char* error;
  };
  // A start failure and exit 3 must fail with an error that begins with the given text; exit 0 and
  // a still-running xdg-open count as shared.
  const Row rows[] = {
      {{CommandResult::Status::failedToStart, -1, {}}, false, "xdg-open could not be started."},
      {{CommandResult::Status::exited, 3, {}}, false, "No file manager could open "},
      {{CommandResult::Status::exited, 0, {}}, true, ""},
      {{CommandResult::Status::stillRunning, -1, {}}, true, ""},
  };
  for (const Row& row : rows) {
    QTemporaryDir dir;
    auto runner = std::make_shared<FakeCommandRunner>();
    runner->result = row.result;
    XdgShare share(dir.filePath("shared"), runner);
    const ServiceResult<QString> outcome = await(share.shareFiles({{"a.md", "a", "text/markdown"}}));
    EXPECT_EQ(outcome.isDone(), row.shared);
    // rfind(prefix, 0) == 0 is a starts-with test, so the empty prefix of the shared rows matches
    // any error.
    EXPECT_EQ(outcome.error().toStdString().rfind(row.error, 0), 0u) << outcome.error().toStdString();
    // The folder is gone: the message must not name it.
    EXPECT_FALSE(outcome.error().contains(dir.path())) << outcome.error().toStdString();
    if (row.shared) {
      EXPECT_FALSE(outcome.value().isEmpty());
    }
    // A failed share leaves no folder behind, a successful one exactly one.
    EXPECT_EQ(shareFolders(dir.filePath("shared")).size(), row.shared ? 1 : 0);
  }
}

// Shared files can hold a document's personal data: nothing of them is
// left once the program has quit, and what a crashed run left goes at start.
TEST(XdgShare, RemoveAllSharesEmptiesTheRootButFollowsNoLink) {
  QTemporaryDir dir;
  QTemporaryDir elsewhere;
  QFile outside(elsewhere.filePath("keep.md"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  auto runner = std::make_shared<FakeCommandRunner>();
  XdgShare share(dir.filePath("shared"), runner);
  ASSERT_TRUE(await(share.shareFiles({{"audit.md", "full values", "text/markdown"}})).isDone());
  // The link is planted after sharing and points outside the root; had removal followed it,
  // keep.md would be gone.
  ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("shared/planted")));
  share.removeAllShares();
  EXPECT_EQ(shareFolders(dir.filePath("shared")), QStringList{"planted"});
  EXPECT_TRUE(QFile::exists(elsewhere.filePath("keep.md")));
  XdgShare(dir.filePath("missing"), runner).removeAllShares();  // nothing to remove is no error
}

TEST(XdgShare, AnswersFalseForNothingOrAnUnwritableFolder) {
  QTemporaryDir dir;
  auto runner = std::make_shared<FakeCommandRunner>();
  // An empty file list counts as a failure, not as an empty share.
  EXPECT_TRUE(await(XdgShare(dir.filePath("shared"), runner).shareFiles({})).isFailed());
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The share folder would have to be inside a regular file.
  EXPECT_TRUE(await(XdgShare(dir.filePath("file/shared"), runner).shareFiles({{"a.md", "a", "text/markdown"}})).isFailed());
  // Both calls used this one runner, so neither of them reached xdg-open.
  EXPECT_TRUE(runner->calls.isEmpty());
}

TEST(XdgShare, SafeNamesStayInsideTheFolder) {
  EXPECT_EQ(XdgShare::safeName("a/b/c.md"), "c.md");
  EXPECT_EQ(XdgShare::safeName("..\\..\\c.md"), "c.md");
  EXPECT_EQ(XdgShare::safeName(".hidden"), "hidden");
  EXPECT_EQ(XdgShare::safeName("dir/"), "shared_file");
}

}  // namespace
}  // namespace pellorin::host
