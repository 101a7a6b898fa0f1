#include "core/services/document_intake_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/services/input_limits.h"

#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "support/test_zip.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitFor;

QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(PELLORIN_READER_FIXTURES "/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// The opening of a workbook's ZIP: a local header whose entry is the
// workbook part, as spreadsheet programs write it near the start.
QByteArray workbookZip() {
  return testing::zipOf({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}});
}

class IntakeTest : public ::testing::Test {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  ServiceResult<SourceDocument> dropped(const QString& path) {
    auto future = DocumentIntakeService().fromSharedPath(path);
    EXPECT_TRUE(waitFor(future));
    return future.result();
  }

  FakePlatform platform;
  QTemporaryDir dir;
};

TEST_F(IntakeTest, ClassifiesByContentNotByExtension) {
  struct Row {
    const char* name;
    QByteArray bytes;
    SourceDocumentKind kind;
    std::optional<QString> text;
  };
  const Row rows[] = {
      {"notes.txt", "Plain notes\n", SourceDocumentKind::text, QStringLiteral("Plain notes\n")},
      {"scan.txt", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"), SourceDocumentKind::pdf, std::nullopt},
      {"ledger.docx", workbookZip(), SourceDocumentKind::xlsx, std::nullopt},
      {"book.zip", fixture("book.epub"), SourceDocumentKind::epub, std::nullopt},
      {"photo.pdf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), SourceDocumentKind::image, std::nullopt},
      {"page.txt", "<!DOCTYPE html><p>x</p>", SourceDocumentKind::html, std::nullopt},
      // Latin-1 is not UTF-8: still a text document, without text.
      {"latin.txt", QByteArray("caf\xE9 cr\xE8me\n"), SourceDocumentKind::text, std::nullopt},
      {"README", "no extension at all\n", SourceDocumentKind::text, QStringLiteral("no extension at all\n")},
  };
  for (const Row& row : rows) {
    const QString path = write(QLatin1String(row.name), row.bytes);
    const ServiceResult<SourceDocument> r = dropped(path);
    ASSERT_TRUE(r.isDone()) << row.name;
    EXPECT_EQ(r.value().kind, row.kind) << row.name;
    EXPECT_EQ(r.value().name, QLatin1String(row.name));
    EXPECT_EQ(r.value().path, path);
    EXPECT_EQ(r.value().bytes, row.bytes) << row.name;
    EXPECT_EQ(r.value().text, row.text) << row.name;
  }
}

TEST_F(IntakeTest, AFileThatCannotBeReadIsAClearErrorNeverAnEmptyDocument) {
  const QString vanished = write(QStringLiteral("gone.pdf"), "%PDF-1.4");
  ASSERT_TRUE(QFile::remove(vanished));
  const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString locked = write(QStringLiteral("locked.txt"), "secret");
  QFile::setPermissions(locked, QFileDevice::Permissions());
  const bool lockedReadable = QFile(locked).open(QIODevice::ReadOnly);  // root reads anything

  // A FIFO would block the reading thread for ever, /dev/zero would grow
  // until memory runs out, and a file above the limit is refused before a
  // byte of it is read (this one is sparse: it takes no disk space).
  const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString huge = write(QStringLiteral("huge.csv"), "a,b\n");
  ASSERT_TRUE(QFile::resize(huge, kMaxInputBytes + 1));

  struct Row {
    QString path;
    const char* expected;
  };
  QList<Row> rows{{vanished, "Could not read gone.pdf: the file no longer exists."},
                  {folder, "Could not read folder.pdf: it is a folder, not a file."},
                  {fifo, "Could not read pipe.txt: it is not a regular file."},
                  {QStringLiteral("/dev/zero"), "Could not read zero: it is not a regular file."},
                  {huge, "Could not read huge.csv: the file is larger than the 256 MB limit."}};
  if (!lockedReadable) rows.append({locked, "Could not read locked.txt: Permission denied."});
  for (const Row& row : rows) {
    const ServiceResult<SourceDocument> r = dropped(row.path);
    ASSERT_TRUE(r.isFailed()) << row.expected;
    EXPECT_EQ(r.error(), QLatin1String(row.expected));
  }
  EXPECT_TRUE(dropped(QString()).isCancelled());
}

TEST(IntakeNames, TakeTheTextAfterTheLastSeparator) {
  struct Row {
    const char* path;
    const char* name;
  };
  const Row rows[] = {{"/home/a/report.pdf", "report.pdf"},
                      {"C:\\Users\\a\\report.pdf", "report.pdf"},
                      {"report.pdf", "report.pdf"},
                      {"/home/a/dir/", ""}};
  for (const Row& row : rows) EXPECT_EQ(DocumentIntakeService::displayName(row.path), row.name) << row.path;
}

TEST_F(IntakeTest, PickingKeepsTheDialogOrderUpToTheLimit) {
  QStringList chosen;
  for (int i = 1; i <= 5; ++i) chosen << write(QStringLiteral("f%1.txt").arg(i), QByteArray::number(i));
  platform.dialogs->openAnswers.enqueue(chosen);
  auto many = DocumentIntakeService().pickFiles(3);
  ASSERT_TRUE(waitFor(many));
  ASSERT_TRUE(many.result().isDone());
  const QList<PickedFile> picked = many.result().value();
  ASSERT_EQ(picked.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(picked[i].path, chosen[i]);
    ASSERT_TRUE(picked[i].document.isDone());
    EXPECT_EQ(picked[i].document.value().name, QStringLiteral("f%1.txt").arg(i + 1));
  }
  ASSERT_EQ(platform.dialogs->openRequests.size(), 1);
  EXPECT_TRUE(platform.dialogs->openRequests[0].multiple);
  EXPECT_EQ(platform.dialogs->openRequests[0].extensions, DocumentIntakeService::acceptedExtensions());

  // One file: exactly one chosen file gives it; two or none give nothing.
  platform.dialogs->openAnswers.enqueue({chosen[0], chosen[1]});
  platform.dialogs->openAnswers.enqueue({chosen[4]});
  auto two = DocumentIntakeService().pickFile();
  ASSERT_TRUE(waitFor(two));
  EXPECT_TRUE(two.result().isCancelled());
  auto one = DocumentIntakeService().pickFile();
  ASSERT_TRUE(waitFor(one));
  ASSERT_TRUE(one.result().isDone());
  EXPECT_EQ(one.result().value().text, QStringLiteral("5"));
  auto cancelled = DocumentIntakeService().pickFile();
  ASSERT_TRUE(waitFor(cancelled));
  EXPECT_TRUE(cancelled.result().isCancelled());

  // A multi-file pick that chooses nothing is cancelled, not an empty success.
  auto none = DocumentIntakeService().pickFiles(3);
  ASSERT_TRUE(waitFor(none));
  EXPECT_TRUE(none.result().isCancelled());
}

}  // namespace
}  // namespace pellorin
