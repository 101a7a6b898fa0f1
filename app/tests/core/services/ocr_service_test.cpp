/*
 * Tests OcrService, which sends OCR requests over the "com.pellorin/ocr" method channel and
 * returns the recognised text. FakeOcrHost sits on the host side of a registry it shares with the
 * service. It records each call's arguments together with the state of the named file at that
 * moment, and it answers through a swappable function. Bytes are first written to a temporary file
 * in the fixture's cache folder, that path is sent, and the file is gone once the call ends. A
 * caller's own path is sent unchanged and kept, and every failure ends in an empty string.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/channels/window_channels.h"
#include "core/services/ocr_service.h"
#include "pellorin/app/app_engine.h"
#include "support/await_future.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using pellorin::testing::await;

// What the fake host saw of one call, while the call was running.
struct SeenCall {
  QString path;
  QVariant isPdf;
  QVariant langs;
  // The file's existence, content and mode are read inside the handler, because the service
  // removes its temporary file once the call ends.
  bool fileExisted = false;
  QByteArray content;
  // Holds only the permission bits, such as 0600. It stays zero when stat fails.
  unsigned mode = 0;
};

// The host's end of "com.pellorin/ocr", answering as a test tells it.
class FakeOcrHost {
 public:
  explicit FakeOcrHost(MethodChannelRegistry& registry) : channel_(QStringLiteral("com.pellorin/ocr"), &registry, ChannelSide::host) {
    // The file is read before answering, since the answer lets the service finish and delete it.
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodReply reply) {
      const QVariantMap args = call.arguments.toMap();
      SeenCall seen;
      seen.path = args.value("path").toString();
      seen.isPdf = args.value("isPdf");
      seen.langs = args.value("langs");
      QFile file(seen.path);
      seen.fileExisted = file.exists();
      if (file.open(QIODevice::ReadOnly)) seen.content = file.readAll();
      struct stat st {};
      // The mask drops the file-type bits from st_mode.
      if (::stat(QFile::encodeName(seen.path), &st) == 0) seen.mode = st.st_mode & 0777;
      calls.append(seen);
      answer(reply);
    });
  }
  // Default reply; tests swap it for errors, nulls, throws and replies never sent.
  std::function<void(MethodReply)> answer = [](MethodReply r) { r.success(QStringLiteral("text")); };
  QList<SeenCall> calls;

 private:
  MethodChannel channel_;
};

class OcrServiceTest : public ::testing::Test {
 protected:
  QTemporaryDir cache;
  MethodChannelRegistry registry;
  // Declared after registry because members are built in declaration order, so the registry exists
  // when the fake opens its channel.
  FakeOcrHost host{registry};
  QString folder() const { return cache.filePath(QStringLiteral("ocr")); }
  // Builds a new service for each call, on the fixture's registry and the "ocr" folder of the
  // temporary cache.
  OcrService service() { return OcrService(OcrChannelClient(&registry), OcrTempFolder(folder())); }
  // Lists what remains in the temporary folder, to show that no file outlived its call.
  QStringList leftovers() const { return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST_F(OcrServiceTest, TheHostsAnswerBecomesTrimmedTextAndFailuresBecomeEmpty) {
  const struct {
    const char* name;
    std::function<void(MethodReply)> answer;
    QString expected;
  } cases[] = {
      {"text", [](MethodReply r) { r.success(QStringLiteral("  Invoice 42\nTotal\n ")); }, "Invoice 42\nTotal"},
      {"blanks and a line feed", [](MethodReply r) { r.success(QStringLiteral("  \n ")); }, ""},
      {"null", [](MethodReply r) { r.success(); }, ""},
      {"host error", [](MethodReply r) { r.error("args", "recognizeText requires a non-empty 'path'"); }, ""},
      {"not implemented", [](MethodReply r) { r.notImplemented(); }, ""},
      {"recognition throws", [](MethodReply) { throw std::runtime_error("engine failed"); }, ""},
      {"answer dropped", [](MethodReply) {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.answer = c.answer;
    // Blanks at both ends are trimmed, so "  \n " becomes empty. A null value, a host error,
    // not-implemented, a throwing handler and a reply never sent all end as "" too, and the await
    // still returns.
    EXPECT_EQ(await(service().recognizeTextFromBytes("%PDF-1.7 scan", true, {"eng"})), c.expected);
    // Checked after every kind of answer, including failed ones.
    EXPECT_TRUE(leftovers().isEmpty()) << "the temporary file outlived the call";
  }
}

TEST_F(OcrServiceTest, BytesAreWrittenPrivatelySentByContentAndRemovedAfterTheCall) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool pdfFlag;
    const char* extension;
    bool sentAsPdf;
  } cases[] = {
      {"PDF", "%PDF-1.4 ...", true, ".pdf", true},
      {"PNG given with the PDF flag: the content decides", "\x89PNG\r\n\x1a\n....", true, ".pdf", false},
      {"PDF bytes without the flag", "%PDF-1.4 ...", false, ".png", true},
      {"fewer than five bytes: the extension decides", "%PD", true, ".pdf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.calls.clear();
    // The languages reach the host in the order given.
    EXPECT_EQ(await(service().recognizeTextFromBytes(c.bytes, c.pdfFlag, {"heb", "eng"})), QStringLiteral("text"));
    ASSERT_EQ(host.calls.size(), 1);
    const SeenCall& seen = host.calls.front();
    EXPECT_TRUE(seen.fileExisted);
    EXPECT_EQ(seen.content, c.bytes);
    // 0600: only the owner may read and write the file.
    EXPECT_EQ(seen.mode, 0600u);
    EXPECT_EQ(QFileInfo(seen.path).absolutePath(), folder());
    EXPECT_TRUE(QFileInfo(seen.path).fileName().startsWith(QStringLiteral("pellorin_ocr_")));
    EXPECT_TRUE(seen.path.endsWith(QLatin1StringView(c.extension)));
    // The extension follows the flag: .pdf when it is true, .png when it is false. With at least
    // five bytes, isPdf follows the content, so PNG bytes flagged as PDF go as not PDF. "%PD" has
    // three bytes, so the .pdf extension decides and isPdf is true.
    EXPECT_EQ(seen.isPdf, QVariant(c.sentAsPdf));
    EXPECT_EQ(seen.langs.toStringList(), (QStringList{"heb", "eng"}));
    // Checked after the await, when the service has removed its file.
    EXPECT_FALSE(QFile::exists(seen.path));
  }
}

TEST_F(OcrServiceTest, NothingIsAskedWhenThereIsNothingToRecogniseOrNowhereToWrite) {
  // Empty bytes and an empty path both end in "" without reaching the host.
  EXPECT_EQ(await(service().recognizeTextFromBytes({}, true, {"eng"})), QString());
  EXPECT_EQ(await(service().recognizeTextFromPath({}, {"eng"})), QString());
  // A cache folder that cannot hold our folder: the call ends in "".
  QFile blocker(folder());
  // A plain file now stands where the temporary folder must go, so no temporary file can be
  // written.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(await(service().recognizeTextFromBytes("%PDF-1.4", true, {"eng"})), QString());
  // None of the three calls above reached the host.
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(OcrServiceTest, APathIsSentAsItIsWithTheFlagFromItsContent) {
  QTemporaryDir docs;
  const struct {
    const char* name;
    const char* fileName;
    QByteArray content;  // null: the file does not exist
    bool sentAsPdf;
  } cases[] = {
      {"PDF content, no extension", "scan", "%PDF-1.3\n", true},
      {"upper-case extension, PNG content", "SCAN.PDF", "\x89PNG\r\n\x1a\n", false},
      {"short file, upper-case extension", "SCAN.PDF", "%P", true},
      {"missing file named .pdf", "gone.Pdf", QByteArray(), true},
      {"missing image", "gone.png", QByteArray(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = docs.filePath(QString::fromUtf8(c.fileName));
    QFile::remove(path);
    // The inner block closes f before the service runs, so the host reads the full content.
    if (!c.content.isNull()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    // looksLikePdf goes by content when the file is readable and long enough. Otherwise it goes by
    // the extension in any letter case: "%P" in SCAN.PDF and the missing gone.Pdf count as PDF,
    // while the missing gone.png does not.
    EXPECT_EQ(OcrService::looksLikePdf(path), c.sentAsPdf);
    host.calls.clear();
    EXPECT_EQ(await(service().recognizeTextFromPath(path, {"eng"})), QStringLiteral("text"));
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls.front().path, path);
    EXPECT_EQ(host.calls.front().isPdf, QVariant(c.sentAsPdf));
    EXPECT_EQ(QFile::exists(path), !c.content.isNull()) << "the caller's own file is never removed";
  }
}

TEST(OcrServiceProvider, AWindowWithoutTheHostsChannelGetsEmptyText) {
  ProviderScope popup;  // nothing attached
  // With no channel attached, the provider's service still answers, with "".
  EXPECT_EQ(await(popup.read(ocrServiceProvider).recognizeTextFromBytes("%PDF-1.4", true, {"eng"})), QString());

  auto channels = std::make_shared<MethodChannelRegistry>();
  FakeOcrHost host(*channels);
  AppEngine mainWindow({});
  // Attaching the registry under the channel name lets the window's provider reach the fake host.
  mainWindow.attachChannel(QStringLiteral("com.pellorin/ocr"), channels);
  ProviderScope& main = mainWindow.scope();
  QTemporaryDir docs;
  QFile f(docs.filePath(QStringLiteral("a.png")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\x89PNG....");
  // Closing f writes the bytes out before the path is sent.
  f.close();
  EXPECT_EQ(await(main.read(ocrServiceProvider).recognizeTextFromPath(f.fileName(), {"eng"})), QStringLiteral("text"));
}

}  // namespace
}  // namespace pellorin
