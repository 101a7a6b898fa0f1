/*
 * Checks DocumentIntakeService, which turns a path or a dialog pick into a QFuture of a
 * ServiceResult<SourceDocument>. Tables of files written into a QTemporaryDir show several things.
 * The kind is chosen from the bytes, not the name. Text in UTF-8, Windows-1252 or UTF-16 comes out
 * as UTF-8, either decoded or, under TextDecoding::keepBytes, as bytes for the engine. Unreadable,
 * mislabelled, binary or too-large files fail with a message naming the file. The static helpers
 * for UTF-8 checking, MemAvailable parsing and display names are checked on their own.
 */
#include "core/services/document_intake_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/services/input_limits.h"
#include "shared/models/document_text.h"
#include "shared/models/source_document_content.h"

#include "support/fake_platform.h"
#include "support/utf16_bytes.h"
#include "support/qt_printers.h"
#include "support/test_zip.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitFor;

// Reads from the folder the build passes in PELLORIN_READER_FIXTURES. A file that cannot be opened
// records a failure and yields empty bytes.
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
  // The QFile closes when f leaves scope, so the bytes are on disk before the service reads the
  // returned path.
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
  // The names mislead on purpose: a PDF named .txt, a workbook named .docx, an EPUB named .zip and
  // a PNG named .pdf must each be classed by content. A file without an extension and a Latin-1
  // file are still text.
  const Row rows[] = {
      {"notes.txt", "Plain notes\n", SourceDocumentKind::text, QStringLiteral("Plain notes\n")},
      {"scan.txt", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"), SourceDocumentKind::pdf, std::nullopt},
      {"ledger.docx", workbookZip(), SourceDocumentKind::xlsx, std::nullopt},
      {"book.zip", fixture("book.epub"), SourceDocumentKind::epub, std::nullopt},
      {"photo.pdf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), SourceDocumentKind::image, std::nullopt},
      {"page.txt", "<!DOCTYPE html><p>x</p>", SourceDocumentKind::html, std::nullopt},
      // Latin-1 is read as the Windows-1252 it is a part of.
      {"latin.txt", QByteArray("caf\xE9 cr\xE8me\n"), SourceDocumentKind::text, QStringLiteral("café crème\n")},
      {"README", "no extension at all\n", SourceDocumentKind::text, QStringLiteral("no extension at all\n")},
  };
  for (const Row& row : rows) {
    const QString path = write(QLatin1String(row.name), row.bytes);
    const ServiceResult<SourceDocument> r = dropped(path);
    ASSERT_TRUE(r.isDone()) << row.name;
    EXPECT_EQ(r.value().kind, row.kind) << row.name;
    EXPECT_EQ(r.value().name, QLatin1String(row.name));
    EXPECT_EQ(r.value().path, path);
    // For text, bytes become the UTF-8 of the decoded text, so the Latin-1 row expects re-encoded
    // bytes. For every other kind the bytes pass through unchanged and text stays empty.
    EXPECT_EQ(r.value().bytes, row.text ? row.text->toUtf8() : row.bytes) << row.name;
    EXPECT_EQ(r.value().text, row.text) << row.name;
  }
}

using testing::utf16;

// A text file in any encoding people's programs still write reaches the rest
// of the application as the UTF-8 it stands for, letter for letter, both as
// the decoded text and as the bytes a reader hands the engine; what is no
// text is still refused.
TEST_F(IntakeTest, TextInEveryCommonEncodingArrivesAsUtf8) {
  // letter mixes CRLF line ends, accented letters, a dash and a euro sign. The lettre.txt row
  // expects cp1252 to decode to this same letter.
  const QString letter = QStringLiteral("Madame Hélène Dupré\r\n12, rue de l'Église — 1 250 €\r\n");
  const QByteArray cp1252("Madame H\xE9l\xE8ne Dupr\xE9\r\n12, rue de l'\xC9glise \x97 1 250 \x80\r\n");
  // 300 copies of a 6-byte group give 1800 bytes in which every second byte is zero, shaped like
  // UTF-16 without a mark. Yet each 16-bit unit is a control character, so the row expects a
  // refusal rather than text.
  QByteArray samples;  // 16-bit measurements: zero high bytes, and control characters
  for (int i = 0; i < 300; ++i) samples += QByteArray::fromRawData("\x03\0\x11\0\x07\0", 6);
  struct Row {
    const char* name;
    QByteArray bytes;
    SourceDocumentKind kind;
    std::optional<QString> text;  // none: refused
    const char* error;
  };
  // Going by the row names, the two utf16 flags are little-endian and byte-order mark: le-bom
  // passes true, true and be passes false, false.
  const Row rows[] = {
      {"utf8.txt", letter.toUtf8(), SourceDocumentKind::text, letter, ""},
      {"bom.txt", "\xEF\xBB\xBF" + letter.toUtf8(), SourceDocumentKind::text, letter, ""},
      {"lettre.txt", cp1252, SourceDocumentKind::text, letter, ""},
      {"latin1.md", "Fran\xE7ois M\xFCller\n", SourceDocumentKind::text, QStringLiteral("François Müller\n"), ""},
      {"le-bom.txt", utf16(letter, true, true), SourceDocumentKind::text, letter, ""},
      {"be-bom.txt", utf16(letter, false, true), SourceDocumentKind::text, letter, ""},
      {"le.txt", utf16(letter, true, false), SourceDocumentKind::text, letter, ""},
      {"be.txt", utf16(letter, false, false), SourceDocumentKind::text, letter, ""},
      {"no-extension", cp1252, SourceDocumentKind::text, letter, ""},
      {"samples.txt", samples, SourceDocumentKind::text, std::nullopt,
       "Could not read samples.txt: the content is not text: it holds binary data."},
      {"program.txt", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20).repeated(20),
       SourceDocumentKind::text, std::nullopt, "Could not read program.txt: the content is not text: it holds binary data."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = write(QLatin1String(row.name), row.bytes);
    const ServiceResult<SourceDocument> decoded = dropped(path);
    // The same file is also read with keepBytes, so each row is checked both as decoded text and
    // as the bytes the engine would receive.
    auto keptFuture = DocumentIntakeService().fromSharedPath(path, TextDecoding::keepBytes);
    ASSERT_TRUE(waitFor(keptFuture));
    const ServiceResult<SourceDocument> kept = keptFuture.result();
    if (!row.text) {
      ASSERT_TRUE(decoded.isFailed());
      EXPECT_EQ(decoded.error(), QLatin1String(row.error));
      EXPECT_TRUE(kept.isFailed());
      continue;
    }
    ASSERT_TRUE(decoded.isDone()) << decoded.error().toStdString();
    EXPECT_EQ(decoded.value().kind, row.kind);
    EXPECT_EQ(decoded.value().text, row.text);
    ASSERT_TRUE(kept.isDone());
    const QByteArray forEngine = bytesForEngine(kept.value().kind, *kept.value().bytes);
    // U+FEFF is removed before comparing, so a byte-order mark in what the engine reads does not
    // count against the row.
    EXPECT_EQ(QString::fromUtf8(forEngine).remove(QChar(0xFEFF)), *row.text) << "what the engine reads";
  }
}

TEST(IntakeUtf8, TextStartAgreesWithDecoding) {
  // Slices of 64 KiB are judged one by one: sequences around a slice's end
  // must be judged as decoding the whole would judge them.
  const QByteArray pad(64 * 1024 - 1, 'a');
  struct Row {
    const char* what;
    QByteArray bytes;
    std::optional<qsizetype> start;
  };
  // pad is 65535 bytes, one short of a slice. In the character-across-a-slice row, the 4-byte
  // sequence starts at offset 65535: one byte ends the first slice and three begin the second.
  // Only the first byte-order mark is skipped, giving start 3, and a NUL byte is valid UTF-8.
  const Row rows[] = {
      {"empty", QByteArray(""), 0},
      {"ascii", QByteArray("notes\r\n"), 0},
      {"a byte-order mark", QByteArray("\xEF\xBB\xBFnotes"), 3},
      {"a byte-order mark alone", QByteArray("\xEF\xBB\xBF"), 3},
      {"two byte-order marks: the second is text", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), 3},
      {"a NUL inside", QByteArray("a\0b", 3), 0},
      {"Latin-1", QByteArray("caf\xE9"), std::nullopt},
      {"cut at the end", QByteArray("ab\xE2\x82"), std::nullopt},
      {"overlong", QByteArray("\xC0\xAF"), std::nullopt},
      {"an encoded surrogate", QByteArray("\xED\xA0\x80"), std::nullopt},
      {"a lone continuation byte", QByteArray("a\x80"), std::nullopt},
      {"a character across a slice end", pad + QByteArray("\xF0\x9F\x98\x80z"), 0},
      {"a two-byte character across a slice end", pad + QByteArray("\xC3\xA9"), 0},
      {"cut at the end after a slice", pad + QByteArray("x\xF0\x9F"), std::nullopt},
      {"a bad byte in a later slice", pad + pad + QByteArray("\xFF"), std::nullopt},
      {"continuation bytes across a slice end", pad + QByteArray("\x80\x80\x80\x80"), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<qsizetype> start = DocumentIntakeService::utf8TextStart(row.bytes);
    EXPECT_EQ(start, row.start);
    const std::optional<QString> decoded = DocumentIntakeService::decodeUtf8(row.bytes);
    // Where both helpers accept, building text from the bytes at the returned start must give the
    // same string as decodeUtf8, mark excluded.
    ASSERT_EQ(start.has_value(), decoded.has_value()) << "the same verdict as decoding";
    if (start) {
      EXPECT_EQ(DocumentText::fromValidUtf8(row.bytes, *start).toString(), *decoded);
    }
  }
}

TEST_F(IntakeTest, AReaderThatKeepsBytesGetsATextFileUndecoded) {
  const QByteArray notes("\xEF\xBB\xBFPlain notes\n");
  const QString path = write(QStringLiteral("notes.txt"), notes);
  auto future = DocumentIntakeService().fromSharedPath(path, TextDecoding::keepBytes);
  ASSERT_TRUE(waitFor(future));
  const ServiceResult<SourceDocument> r = future.result();
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.value().kind, SourceDocumentKind::text);
  // With keepBytes the byte-order mark stays in the bytes and no text is made. The default call on
  // the same path still strips the mark from the text.
  EXPECT_EQ(r.value().bytes, notes);
  EXPECT_EQ(r.value().text, std::nullopt);
  EXPECT_EQ(dropped(path).value().text, QStringLiteral("Plain notes\n")) << "others still get the text";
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
  // until memory runs out.
  const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
  // mkfifo returns 0 on success; mode 0600 lets the owner read and write the pipe.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  struct Row {
    QString path;
    const char* expected;
  };
  QList<Row> rows{{vanished, "Could not read gone.pdf: the file no longer exists."},
                  {folder, "Could not read folder.pdf: it is a folder, not a file."},
                  {fifo, "Could not read pipe.txt: it is not a regular file."},
                  {QStringLiteral("/dev/zero"), "Could not read zero: it is not a regular file."}};
  // The permission row joins only when the open above failed, since its message can only come from
  // a read that is refused.
  if (!lockedReadable) rows.append({locked, "Could not read locked.txt: Permission denied."});
  for (const Row& row : rows) {
    const ServiceResult<SourceDocument> r = dropped(row.path);
    ASSERT_TRUE(r.isFailed()) << row.expected;
    EXPECT_EQ(r.error(), QLatin1String(row.expected));
  }
  // An empty path counts as nothing chosen and gives cancelled, not a failure.
  EXPECT_TRUE(dropped(QString()).isCancelled());
}

// Every way in (drop, share, open, the batch's picker) reads through here:
// a file whose content is not what its name says is an error naming it,
// and UTF-16 text reaches the rest of the application as UTF-8.
TEST_F(IntakeTest, AFileWhoseContentIsNotWhatItsNameSaysIsRefusedWithTheReason) {
  QByteArray noise(3 * 1024, '\0');
  // Byte i is (i * 7919 + 13) % 256, so i = 0 gives 13 and i = 1 gives 252. Because 7919 is odd,
  // each run of 256 bytes holds every value once, so the 3072 bytes hold each value 12 times,
  // zeros included.
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
  struct Row {
    const char* name;
    QByteArray bytes;
    const char* error;
  };
  const Row rows[] = {
      {"broken.pdf", noise, "Could not read broken.pdf: the name says PDF, but the content is not a PDF document."},
      {"fake.docx", "Just a text file.\n",
       "Could not read fake.docx: the name says DOCX, but the content is not a DOCX document (a ZIP package)."},
      {"binary.txt", noise, "Could not read binary.txt: the content is not text: it holds binary data."},
  };
  for (const Row& row : rows) {
    const QString path = write(QLatin1String(row.name), row.bytes);
    // The refusal and its message are the same under both decoding modes.
    for (const TextDecoding decoding : {TextDecoding::decode, TextDecoding::keepBytes}) {
      auto future = DocumentIntakeService().fromSharedPath(path, decoding);
      ASSERT_TRUE(waitFor(future));
      const ServiceResult<SourceDocument> r = future.result();
      ASSERT_TRUE(r.isFailed()) << row.name;
      EXPECT_EQ(r.error(), QLatin1String(row.error));
    }
  }

  // 14 bytes: a 2-byte little-endian mark and six 2-byte units, one for each character of the
  // expected text.
  const QString wide = write(QStringLiteral("wide.txt"), QByteArray("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\n\0", 14));
  const ServiceResult<SourceDocument> decoded = dropped(wide);
  ASSERT_TRUE(decoded.isDone());
  EXPECT_EQ(decoded.value().kind, SourceDocumentKind::text);
  EXPECT_EQ(decoded.value().text, QStringLiteral("Grüße\n"));
  auto kept = DocumentIntakeService().fromSharedPath(wide, TextDecoding::keepBytes);
  ASSERT_TRUE(waitFor(kept));
  // Unlike UTF-8 under keepBytes, which keeps its mark, UTF-16 is converted, and the kept bytes
  // are plain UTF-8.
  EXPECT_EQ(kept.result().value().bytes, QByteArray("Grüße\n")) << "the engine reads UTF-8 only";
}

// A file is refused when the memory free cannot hold it as a document of its
// kind, judged before its content is read (these are sparse: they take no
// disk space), and read when it can, however large.
TEST_F(IntakeTest, AFileIsRefusedOnlyWhenThisMachinesMemoryCannotHoldIt) {
  constexpr qint64 free = 400'000'000;
  // The refusal messages below report 0.4 GB free, which is 400'000'000 bytes divided by 10^9, so
  // the service sees this figure while memory lives.
  const ScopedAvailableMemory memory(free);
  struct Row {
    const char* name;
    QByteArray head;
    SourceDocumentKind kind;
  };
  const Row rows[] = {
      {"huge.txt", "plain text\n", SourceDocumentKind::text},
      {"huge.pdf", "%PDF-1.7\n", SourceDocumentKind::pdf},
      // Judged by its content: a PDF named as text needs what a PDF needs.
      {"scan.txt", "%PDF-1.7\n", SourceDocumentKind::pdf},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // limit is what a document of this kind may take with this much free memory. The file is grown
    // to limit + 1 bytes for the refusal, then cut to exactly limit, which readFileWithin still
    // accepts, so the boundary itself is allowed.
    const qint64 limit = inputLimitBytes(row.kind, free);
    const QString path = write(QLatin1String(row.name), row.head);
    ASSERT_TRUE(QFile::resize(path, limit + 1));
    const ServiceResult<SourceDocument> refused = dropped(path);
    ASSERT_TRUE(refused.isFailed());
    // The whole message must equal tooLargeForMemory for this name, size, kind and free figure.
    // The start and end checks pin the parts a user reads.
    EXPECT_EQ(refused.error(), *tooLargeForMemory(QLatin1String(row.name), limit + 1, row.kind, free));
    EXPECT_TRUE(refused.error().startsWith(QLatin1String(row.name) +
                                           QStringLiteral(" is too large for this computer's memory (")));
    EXPECT_TRUE(refused.error().endsWith(QStringLiteral(" GB needed, 0.4 GB free).")));
    ASSERT_TRUE(QFile::resize(path, limit));
    EXPECT_TRUE(DocumentIntakeService::readFileWithin(path, free).has_value());
  }
  // A machine with more memory reads what this one refused.
  const QString path = dir.filePath(QStringLiteral("huge.txt"));
  ASSERT_TRUE(QFile::resize(path, inputLimitBytes(SourceDocumentKind::text, free) + 1));
  // Doubling the free figure accepts the same limit + 1 bytes, so the text limit grows with free
  // memory.
  EXPECT_TRUE(DocumentIntakeService::readFileWithin(path, 2 * free).has_value());
}

// The free-memory figure is MemAvailable, read from a file whose size is
// reported as 0, never the free pages (a fraction of it once the page
// cache has filled).
TEST(IntakeMemory, TheLimitReadsMemAvailable) {
  const QByteArray meminfo =
      "MemTotal:       24682080 kB\nMemFree:         6837220 kB\nMemAvailable:   22817340 kB\n"
      "Buffers:           78124 kB\n";
  struct Row {
    const char* what;
    QByteArray text;
    std::optional<qint64> bytes;
  };
  // Figures are in kB and multiplied by 1024, so 2048 kB gives 2'097'152 bytes. A key that only
  // starts with MemAvailable is skipped. A missing line, a word or another unit gives no figure.
  const Row rows[] = {
      {"the kernel's layout", meminfo, qint64{22817340} * 1024},
      {"the last line, without a line end", "MemFree: 1 kB\nMemAvailable: 2048 kB", qint64{2048} * 1024},
      {"no such line (kernels before 3.14)", "MemTotal: 1024 kB\nMemFree: 512 kB\n", std::nullopt},
      {"a look-alike key", "MemAvailableX: 5 kB\nMemAvailable: 7 kB\n", qint64{7} * 1024},
      {"not a number", "MemAvailable: lots kB\n", std::nullopt},
      {"another unit", "MemAvailable: 7 MB\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(memAvailableFromMeminfo(row.text), row.bytes) << row.what;

  // The real file, as the limit reads it: the same figure as a plain read
  // of it, within what the machine may have done in between.
  QFile real(QStringLiteral("/proc/meminfo"));
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  // The file is parsed once from a plain readAll and once through memAvailableFromFile. These two,
  // and availableMemoryBytes, may differ by up to 10 % because the machine changes between reads.
  const std::optional<qint64> direct = memAvailableFromMeminfo(real.readAll());
  ASSERT_TRUE(direct.has_value());
  const std::optional<qint64> read = memAvailableFromFile(QStringLiteral("/proc/meminfo"));
  ASSERT_TRUE(read.has_value()) << "a file of /proc reads as empty to a loop guarded by atEnd()";
  EXPECT_NEAR(static_cast<double>(*read), static_cast<double>(*direct), 0.1 * static_cast<double>(*direct));
  EXPECT_NEAR(static_cast<double>(availableMemoryBytes()), static_cast<double>(*direct),
              0.1 * static_cast<double>(*direct));
}

TEST(IntakeNames, TakeTheTextAfterTheLastSeparator) {
  struct Row {
    const char* path;
    const char* name;
  };
  // Both slash and backslash count as separators, a bare name is its own name, and a path ending
  // in a separator gives an empty name.
  const Row rows[] = {{"/home/a/report.pdf", "report.pdf"},
                      {"C:\\Users\\a\\report.pdf", "report.pdf"},
                      {"report.pdf", "report.pdf"},
                      {"/home/a/dir/", ""}};
  for (const Row& row : rows) EXPECT_EQ(DocumentIntakeService::displayName(row.path), row.name) << row.path;
}

TEST_F(IntakeTest, PickingKeepsTheDialogOrderUpToTheLimit) {
  QStringList chosen;
  for (int i = 1; i <= 5; ++i) chosen << write(QStringLiteral("f%1.txt").arg(i), QByteArray::number(i));
  // One answer of five paths is queued. pickFiles(3) keeps the first three in the order given and
  // reads each one into its own result.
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
  // Only one dialog was opened for the five files; it allowed several choices and filtered by the
  // service's accepted extensions.
  ASSERT_EQ(platform.dialogs->openRequests.size(), 1);
  EXPECT_TRUE(platform.dialogs->openRequests[0].multiple);
  EXPECT_EQ(platform.dialogs->openRequests[0].extensions, DocumentIntakeService::acceptedExtensions());

  // One file: exactly one chosen file gives it; two or none give nothing.
  platform.dialogs->openAnswers.enqueue({chosen[0], chosen[1]});
  // Answers are taken in queue order: the two-path answer goes to the first pickFile and this one
  // to the second. The third call finds the queue empty.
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
