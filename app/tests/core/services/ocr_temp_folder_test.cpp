/*
 * Tests OcrTempFolder, which keeps a private folder of uniquely named files for OCR input, and its
 * sweep of leftovers. Each created file is an OcrTempFile held in a std::optional. Destroying it
 * removes the file, while a moved-from one leaves the file to its new owner. createFile refuses a
 * folder whose place is taken by a link or a plain file, and tightens one found with looser modes.
 * sweep removes prefixed plain files directly in the folder but spares live files, links,
 * subfolders and other names. OcrService::sweepStaleOcrTempFiles runs a sweep on the user's cache
 * folder once per process.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/services/ocr_service.h"
#include "core/services/ocr_temp_folder.h"
#include "support/await_future.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

mode_t modeOf(const QString& path) {
  struct stat st {};
  // lstat reads a link itself rather than its target. The 07777 mask keeps all permission bits,
  // setuid, setgid and sticky included.
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

// Returns void because ASSERT_TRUE can only be used in a function returning void.
void touch(const QString& path, const QByteArray& content = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(content);
}

QStringList entries(const QString& folder) {
  // Hidden and system entries are listed too, so nothing left behind escapes a check. Sorting by
  // name makes the list comparable with a sorted expectation.
  return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class OcrTempFolderTest : public ::testing::Test {
 protected:
  QTemporaryDir cache;
  QString folderPath() const { return cache.filePath(QStringLiteral("ocr")); }
};

TEST_F(OcrTempFolderTest, FilesAreExclusiveAndPrivateInAPrivateFolderAndGoWithTheirOwner) {
  OcrTempFolder folder(folderPath());
  std::optional<OcrTempFile> a = folder.createFile("%PDF-1.4", u"pdf");
  std::optional<OcrTempFile> b = folder.createFile("\x89PNG", u"png");
  ASSERT_TRUE(a && b);
  // 0700 for the folder and 0600 for the file: only the owner gets in.
  EXPECT_EQ(modeOf(folderPath()), 0700u);
  EXPECT_EQ(modeOf(a->path()), 0600u);
  EXPECT_NE(a->path(), b->path()) << "two files in the same microsecond must not share a name";
  const QString nameA = QFileInfo(a->path()).fileName();
  // The name is the prefix, sixteen digits, then the extension as given without its dot.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^pellorin_ocr_\d{16}\.pdf$)")).match(nameA).hasMatch()) << nameA.toStdString();
  EXPECT_TRUE(b->path().endsWith(QStringLiteral(".png")));
  QFile read(a->path());
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), QByteArray("%PDF-1.4"));

  OcrTempFile moved = std::move(*a);
  a.reset();
  EXPECT_TRUE(QFile::exists(moved.path())) << "a moved-from file must not remove the file";
  const QString pathB = b->path();
  b.reset();
  // Resetting b destroys its OcrTempFile, which removes the file.
  EXPECT_FALSE(QFile::exists(pathB));
  // Only the moved file is left, so creating files leaves nothing else in the folder.
  EXPECT_EQ(entries(folderPath()), QStringList{QFileInfo(moved.path()).fileName()});
}

TEST_F(OcrTempFolderTest, AFolderThatIsNotSafeIsNotUsed) {
  QTemporaryDir elsewhere;
  const struct {
    const char* name;
    std::function<void(const QString& folder)> prepare;
    bool usable;
  } cases[] = {
      {"made fresh", [](const QString&) {}, true},
      {"loosened modes are tightened", [](const QString& f) { QDir().mkpath(f); ::chmod(QFile::encodeName(f), 0777); }, true},
      {"a link in its place", [&](const QString& f) { QFile::link(elsewhere.path(), f); }, false},
      {"a file in its place", [](const QString& f) { touch(f); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir base;
    const QString path = base.filePath(QStringLiteral("ocr"));
    c.prepare(path);
    const std::optional<OcrTempFile> file = OcrTempFolder(path).createFile("data", u"png");
    EXPECT_EQ(file.has_value(), c.usable);
    if (c.usable) {
      // Whether made fresh or found at 0777, the folder ends at 0700.
      EXPECT_EQ(modeOf(path), 0700u);
    }
    // Checked in every case, the link case above all.
    EXPECT_TRUE(entries(elsewhere.path()).isEmpty()) << "nothing may be written through a link";
  }
}

TEST_F(OcrTempFolderTest, SweepRemovesOnlyStaleFilesOfTheFolderAndFollowsNoLink) {
  OcrTempFolder folder(folderPath());
  std::optional<OcrTempFile> live = folder.createFile("in use", u"pdf");
  ASSERT_TRUE(live);
  QTemporaryDir outside;
  const QString target = outside.filePath(QStringLiteral("pellorin_ocr_target.pdf"));
  touch(target);
  touch(outside.filePath(QStringLiteral("pellorin_ocr_outside.png")));
  const QString f = folderPath() + u'/';
  touch(f + QStringLiteral("pellorin_ocr_1700000000000000.pdf"));
  touch(f + QStringLiteral("pellorin_ocr_1700000000000001.png"));
  touch(f + QStringLiteral("notes.txt"));
  touch(f + QStringLiteral("xpellorin_ocr_1.png"));
  ASSERT_TRUE(QFile::link(target, f + QStringLiteral("pellorin_ocr_link.pdf")));
  ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("pellorin_ocr_dir")));
  touch(f + QStringLiteral("pellorin_ocr_dir/pellorin_ocr_inner.png"));

  // Only the two prefixed plain files go. notes.txt and xpellorin_ocr_1.png lack the prefix at the
  // start. The link is neither followed nor removed, the subfolder is not entered, and the live
  // file still has its OcrTempFile.
  EXPECT_EQ(folder.sweep(), 2);
  QStringList kept{"notes.txt", "pellorin_ocr_dir", "pellorin_ocr_link.pdf", QFileInfo(live->path()).fileName(),
                   "xpellorin_ocr_1.png"};
  // Sorted to match the name order of entries().
  kept.sort();
  EXPECT_EQ(entries(folderPath()), kept);
  EXPECT_TRUE(QFile::exists(live->path())) << "a running recognition's file survives";
  EXPECT_TRUE(QFile::exists(target));
  // Both outside files, the link's target included, are untouched.
  EXPECT_EQ(entries(outside.path()).size(), 2);
  EXPECT_TRUE(QFile::exists(f + QStringLiteral("pellorin_ocr_dir/pellorin_ocr_inner.png")));
}

TEST_F(OcrTempFolderTest, SweepOfAFolderThatIsALinkOrMissingDoesNothing) {
  QTemporaryDir outside;
  touch(outside.filePath(QStringLiteral("pellorin_ocr_1.pdf")));
  ASSERT_TRUE(QFile::link(outside.path(), folderPath()));
  // A folder that is a link is not swept through, so the prefixed file outside stays.
  EXPECT_EQ(OcrTempFolder(folderPath()).sweep(), 0);
  EXPECT_EQ(entries(outside.path()).size(), 1);
  EXPECT_EQ(OcrTempFolder(cache.filePath(QStringLiteral("missing"))).sweep(), 0);
  // A missing folder gives 0, and the sweep does not create it.
  EXPECT_FALSE(QFileInfo::exists(cache.filePath(QStringLiteral("missing"))));
}

TEST(OcrStartupSweep, RunsOncePerProcessInTheUsersCacheFolder) {
  // defaultPath lies inside the user's cache location, so this test writes to the real cache
  // folder and removes its own file at the end.
  const QString folder = OcrTempFolder::defaultPath();
  EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'));
  QDir().mkpath(folder);
  touch(folder + QStringLiteral("/pellorin_ocr_1.png"));
  // The first expectation holds only if no earlier sweep ran in this process.
  QFuture<void> first = OcrService::sweepStaleOcrTempFiles();
  first.waitForFinished();
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/pellorin_ocr_1.png")));
  // A second window starting later does not sweep again.
  touch(folder + QStringLiteral("/pellorin_ocr_2.png"));
  // A second call in the same process leaves the new file alone.
  OcrService::sweepStaleOcrTempFiles().waitForFinished();
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/pellorin_ocr_2.png")));
  QFile::remove(folder + QStringLiteral("/pellorin_ocr_2.png"));
}

}  // namespace
}  // namespace pellorin
