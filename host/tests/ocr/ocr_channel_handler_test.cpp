/*
 * Checks the host's OCR channel handler. First it checks how call arguments become an OcrJob.
 * Then, with a fake engine function that gets the job and a cancel flag, it checks that answers
 * return on the registry's thread while recognition runs elsewhere, and that an engine exception
 * becomes an empty text. It also checks that concurrent recognitions are capped and that
 * destroying the registry cancels and waits for running work. The end-to-end cases go through
 * AppEngine's OcrService, the channel and the real engine module, both for files and for bytes.
 * The last case also sanitizes PDFs around an OCR call in the same process.
 */
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantHash>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <atomic>

#include "core/bridge/ffi_bridge.h"
#include "core/channels/method_channel.h"
#include "pellorin/app/app_engine.h"
#include "core/services/ocr_service.h"
#include "ocr_engine_loader.h"
#include "ocr_channel_handler.h"
#include "support/await_future.h"
#include "test_documents.h"

namespace pellorin::host {
namespace {

using pellorin::testing::await;
using pellorin::testing::spinUntil;

// Every argument error carries this one message under the code "args", whatever part of the
// arguments was wrong.
const QString kArgsMessage = QStringLiteral("recognizeText requires a non-empty 'path'");

// Calls made from this app-side channel reach the handler that OcrChannelHandler::attach installed
// on the same registry.
MethodChannel appChannel(MethodChannelRegistry& registry) {
  return MethodChannel(QStringLiteral("com.pellorin/ocr"), &registry, ChannelSide::app);
}

// Renders a result for assertion messages.
std::string show(const MethodResult& r) { return describe(r).toStdString(); }

// Rows for parseArguments. The arguments must be a map or hash holding a non-empty string 'path'.
// 'isPdf' counts only when it is a bool; otherwise a case-insensitive ".pdf" ending decides, so
// "/t/a.png" with the string "true" gives false. 'langs' keeps only known codes, and becomes empty
// when it is not a list or holds a non-string, so {"eng", 3} drops "eng" too.
TEST(OcrChannelArguments, ThePathIsRequiredAndTheRestHasDefaults) {
  const auto job = [](QString path, bool pdf, QStringList langs) { return OcrJob{std::move(path), pdf, std::move(langs)}; };
  const struct {
    const char* name;
    QVariant args;
    std::optional<OcrJob> expected;  // nullopt: the "args" error
  } cases[] = {
      {"no arguments", QVariant(), std::nullopt},
      {"not a map", QVariantList{QStringLiteral("/a.pdf")}, std::nullopt},
      {"a string", QStringLiteral("/a.pdf"), std::nullopt},
      {"no path", QVariantMap{{"isPdf", true}}, std::nullopt},
      {"empty path", QVariantMap{{"path", ""}}, std::nullopt},
      {"path not a string", QVariantMap{{"path", 42}}, std::nullopt},
      {"all given", QVariantMap{{"path", "/t/x.png"}, {"isPdf", true}, {"langs", QStringList{"heb", "eng"}}},
       job("/t/x.png", true, {"heb", "eng"})},
      {"a hash is a map too", QVariantHash{{"path", "/t/x"}, {"isPdf", false}}, job("/t/x", false, {})},
      {"upper-case PDF ending without the flag", QVariantMap{{"path", "/t/SCAN.PDF"}}, job("/t/SCAN.PDF", true, {})},
      {"flag not a bool: the ending decides", QVariantMap{{"path", "/t/a.png"}, {"isPdf", "true"}}, job("/t/a.png", false, {})},
      {"unknown codes are dropped", QVariantMap{{"path", "/p"}, {"langs", QVariantList{"eng", "xyz", "../../etc/x"}}},
       job("/p", false, {"eng"})},
      {"only unknown codes", QVariantMap{{"path", "/p"}, {"langs", QStringList{"xyz"}}}, job("/p", false, {})},
      {"langs not a list of strings", QVariantMap{{"path", "/p"}, {"langs", QVariantList{"eng", 3}}}, job("/p", false, {})},
      {"langs not a list", QVariantMap{{"path", "/p"}, {"langs", "eng"}}, job("/p", false, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing is tested directly, without a channel or an engine.
    const std::expected<OcrJob, MethodError> parsed = OcrChannelHandler::parseArguments(c.args);
    if (!c.expected) {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error(), (MethodError{QStringLiteral("args"), kArgsMessage, {}}));
    } else {
      ASSERT_TRUE(parsed.has_value());
      // OcrJob is compared whole; the streamed fields show which part differed.
      EXPECT_TRUE(*parsed == *c.expected) << parsed->path.toStdString() << " " << parsed->isPdf << " "
                                          << parsed->languages.join(u',').toStdString();
    }
  }
}

TEST(OcrChannel, AnswersOnTheMainThreadWithTheEnginesTextOrAnError) {
  MethodChannelRegistry registry;
  std::atomic<QThread*> engineThread = nullptr;
  // The engine records the thread it runs on and throws for one path, so both the normal and the
  // failing answers can be checked.
  OcrChannelHandler::attach(registry, [&](const OcrJob& job, const int*) {
    engineThread = QThread::currentThread();
    if (job.path == QStringLiteral("/throws")) throw std::runtime_error("engine broke");
    return QStringLiteral("text of ") + job.path;
  });
  // The handler is a child of the registry, so it lives and dies with it.
  EXPECT_EQ(OcrChannelHandler::liveInstance()->parent(), &registry);
  const MethodChannel ocr = appChannel(registry);

  std::atomic<QThread*> answeredOn = nullptr;
  // The continuation records which thread delivers the answer; it must be the registry's thread,
  // not the engine's.
  auto answer = ocr.invokeMethod(QStringLiteral("recognizeText"), QVariantMap{{"path", "/doc.png"}})
                    .then([&](MethodResult r) {
                      answeredOn = QThread::currentThread();
                      return r;
                    });
  const std::optional<MethodResult> result = await(answer);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, MethodResult::success(QStringLiteral("text of /doc.png"))) << show(*result);
  EXPECT_EQ(answeredOn.load(), registry.thread());
  EXPECT_NE(engineThread.load(), registry.thread()) << "recognition must not run on the main thread";

  // An engine exception does not surface as an error: the call succeeds with an empty text.
  EXPECT_EQ(await(ocr.invokeMethod(QStringLiteral("recognizeText"), QVariantMap{{"path", "/throws"}})),
            MethodResult::success(QString()));
  // Missing arguments give the "args" failure. A method the handler does not know answers
  // notImplemented.
  EXPECT_EQ(await(ocr.invokeMethod(QStringLiteral("recognizeText"))),
            MethodResult::failure(QStringLiteral("args"), kArgsMessage));
  EXPECT_EQ(await(ocr.invokeMethod(QStringLiteral("supportedLanguages"))), MethodResult::notImplemented());
}

// Six calls each hold the engine for 50 ms. The mutex-guarded counter records the peak number
// running at once, which must equal the handler's limit exactly, so both overlap and the cap are
// proven.
TEST(OcrChannel, AtMostTwoRecognitionsRunAtOnce) {
  MethodChannelRegistry registry;
  QMutex mutex;
  int running = 0, most = 0;
  OcrChannelHandler::attach(registry, [&](const OcrJob&, const int*) {
    {
      QMutexLocker lock(&mutex);
      most = std::max(most, ++running);
    }
    QThread::msleep(50);
    QMutexLocker lock(&mutex);
    --running;
    return QStringLiteral("done");
  });
  QList<QFuture<MethodResult>> calls;
  for (int i = 0; i < 6; ++i)
    calls.append(appChannel(registry).invokeMethod(QStringLiteral("recognizeText"), QVariantMap{{"path", "/p"}}));
  for (auto& call : calls) EXPECT_EQ(await(call), MethodResult::success(QStringLiteral("done")));
  EXPECT_EQ(most, OcrChannelHandler::kMaxConcurrentCalls);
}

TEST(OcrChannel, ClosingTheWindowCancelsRunningRecognitions) {
  auto registry = std::make_unique<MethodChannelRegistry>();
  std::atomic<bool> started = false;
  // The engine spins until the handler sets the cancel flag, read atomically through atomic_ref,
  // so it ends only when cancellation arrives.
  OcrChannelHandler::attach(*registry, [&](const OcrJob&, const int* cancel) {
    started = true;
    while (!std::atomic_ref<const int>(*cancel).load()) QThread::msleep(1);
    return QStringLiteral("cut short");
  });
  QFuture<MethodResult> call =
      appChannel(*registry).invokeMethod(QStringLiteral("recognizeText"), QVariantMap{{"path", "/p"}});
  ASSERT_TRUE(spinUntil([&] { return started.load(); }));
  // Destroying the registry cancels the running job and waits for it. Afterwards no live handler
  // remains and the future is already finished.
  registry.reset();  // returns only once the recognition has stopped
  EXPECT_EQ(OcrChannelHandler::liveInstance(), nullptr);
  ASSERT_TRUE(call.isFinished());
}

// The program's path: the application's OCR service, the main window's
// channel and the engine module, loaded on first use.
TEST(OcrChannelEndToEnd, TheAppsOcrServiceReadsAScanThroughTheModule) {
  // Clears leftovers of earlier runs so the final check on the temporary folder sees only this
  // test's files.
  OcrService::sweepStaleOcrTempFiles().waitForFinished();  // what a crashed run left
  auto channels = std::make_shared<MethodChannelRegistry>();
  OcrChannelHandler::attach(*channels, moduleOcrEngine());
  AppEngine mainWindow({});
  mainWindow.attachChannel(QStringLiteral("com.pellorin/ocr"), channels);
  ProviderScope& scope = mainWindow.scope();

  QTemporaryDir docs;
  const QString png = docs.filePath(QStringLiteral("scan.png"));
  ASSERT_TRUE(pellorin::testing::textImage({"SCANNED LETTER"}).save(png));
  QFile f(png);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();

  const OcrService& ocr = scope.read(ocrServiceProvider);
  // Path input with two language codes.
  EXPECT_EQ(await(ocr.recognizeTextFromPath(png, {"eng", "heb"})), QStringLiteral("SCANNED LETTER"));
  // Bytes input, where the unknown code "xyz" is dropped and recognition still works.
  EXPECT_EQ(await(ocr.recognizeTextFromBytes(bytes, false, {"xyz"})), QStringLiteral("SCANNED LETTER"));
  const QByteArray pdf = pellorin::testing::makePdf({{{"PRINTED PAGE"}}});
  EXPECT_EQ(await(ocr.recognizeTextFromBytes(pdf, true, {"eng"})), QStringLiteral("PRINTED PAGE"));
  // Bytes that are not an image give an empty text rather than an error.
  EXPECT_EQ(await(ocr.recognizeTextFromBytes("not an image at all", false, {"eng"})), QString());
  // Every temporary copy made for the byte calls has been removed again.
  EXPECT_TRUE(QDir(OcrTempFolder::defaultPath()).entryList(QDir::Files).isEmpty());
}

// The program's path for a scan dropped before a text PDF: the engine
// finds no text, the module recognises the scan, and the engine reads the
// next PDF in the same process, both readers over one Poppler.
TEST(OcrChannelEndToEnd, ATextPdfAfterARecognisedScanIsRead) {
  auto channels = std::make_shared<MethodChannelRegistry>();
  OcrChannelHandler::attach(*channels, moduleOcrEngine());
  AppEngine mainWindow({});
  mainWindow.attachChannel(QStringLiteral("com.pellorin/ocr"), channels);
  const OcrService& ocr = mainWindow.scope().read(ocrServiceProvider);
  const QByteArray scan = pellorin::testing::makeScannedPdf(pellorin::testing::textImage({"SCANNED LETTER"}));
  const SanitizeConfig config;

  // The sanitizer refuses the scanned PDF with scannedPdfNeedsOcr, which is what sends a dropped
  // scan to OCR.
  const std::optional<SanitizeResult> first = await(FfiBridge::sanitizeBytesOnWorker(scan, config));
  ASSERT_TRUE(first && first->isFailure());
  EXPECT_EQ(first->failure().code, SanitizeErrorCode::scannedPdfNeedsOcr);
  // From a file of its own: the other end-to-end case watches the shared
  // folder of temporary copies.
  QTemporaryDir docs;
  const QString scanPath = docs.filePath(QStringLiteral("scan.pdf"));
  ASSERT_TRUE(pellorin::testing::writeFile(scanPath, scan));
  EXPECT_EQ(await(ocr.recognizeTextFromPath(scanPath, {"eng"})), QStringLiteral("SCANNED LETTER"));
  // The text PDF read after OCR must still succeed in the same process.
  const std::optional<SanitizeResult> text =
      await(FfiBridge::sanitizeBytesOnWorker(pellorin::testing::makePdf({{{"QUARTERLY REPORT"}}}), config));
  ASSERT_TRUE(text);
  ASSERT_TRUE(text->isSuccess()) << text->failure().toString().toStdString();
  EXPECT_TRUE(text->success().sourceText.toString().contains(QStringLiteral("QUARTERLY REPORT")))
      << text->success().sourceText.toString().toStdString();
}

}  // namespace
}  // namespace pellorin::host
