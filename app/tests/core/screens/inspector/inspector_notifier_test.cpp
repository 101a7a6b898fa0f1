
/*
 * Tests the inspector notifier, which takes a document through an optional file read, optional
 * on-device recognition and a sanitizer run, and publishes an InspectorState that watchers follow
 * through `changed`. Each fixture builds the notifier on fake seams. Every fake call is logged
 * with its arguments and holds an answer that the test finishes or fails by hand, so the test
 * alone decides the order in which reads, recognitions and engine runs complete. The tests check
 * the state and phase sequences, check that a run overtaken by a newer one or by a reset changes
 * nothing, check that a finished recognition is never cancelled later, and check that a result
 * which leaves the screen is released. The last test calls sanitizeDocumentInWorker directly to
 * see whether a document becomes a bytes call, a text call or a failure.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/sample_document.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using testing::drainEvents;
using testing::FakeSanitizer;
using testing::FakeRecognizer;
using testing::settle;
using testing::successWith;
using Kind = InspectorState::Kind;

// A text-kind document that carries placeholder bytes beside its own text. The tests expect its
// run to send the text to the engine, and expect the notifier to keep it without the bytes.
SourceDocument textDocument(QString name, QString text) {
  return {std::move(name), SourceDocumentKind::text, QStringLiteral("/docs/") + name, QByteArray("raw"),
          std::move(text), std::nullopt};
}
// What the notifier keeps of a document that brings its own text: the text
// is what runs, so the file's bytes are not held beside it.
SourceDocument withoutBytes(SourceDocument document) {
  document.bytes.reset();
  return document;
}
// A document with no text of its own. Passing std::nullopt as bytes leaves a path-only document
// that has to be read. Leaving out the path means a scanned PDF cannot be handed to recognition,
// as the "scanned PDF without a path" row shows.
SourceDocument fileDocument(QString name, SourceDocumentKind kind, std::optional<QString> path = {},
                            std::optional<QByteArray> bytes = QByteArray("%PDF-1.7")) {
  return {std::move(name), kind, std::move(path), std::move(bytes), std::nullopt, std::nullopt};
}

class InspectorNotifierTest : public ::testing::Test {
 protected:
  // fakes is declared before notifier, so it is built first and seams() already exists here. Each
  // `changed` signal appends the new kind, which lets the tests compare whole state sequences and
  // not only the final state.
  InspectorNotifierTest() : notifier(fakes.seams()) {
    // A file read the test finishes when it chooses (a slow disk, a network folder).
    reads.respond = nullptr;
    QObject::connect(&notifier, &Listenable::changed, [this] { kinds.push_back(notifier.value().kind()); });
  }

  const InspectorState& state() const { return notifier.value(); }

  // Shared by every fake call below. engine, recognizer, reads and config are all taken from it,
  // so they must stay declared after it.
  testing::FakeSeams fakes;
  std::shared_ptr<FakeSanitizer> engine = fakes.sanitizer;
  std::shared_ptr<FakeRecognizer> recognizer = fakes.recognizer;
  // The log of path reads. Each entry holds an answer that stays open until a test finishes it.
  testing::CallLog<testing::FakeDocumentSource::PathCall>& reads = fakes.source->pathCalls;
  SanitizeConfig& config = fakes.config;
  InspectorNotifier notifier;
  std::vector<Kind> kinds;  // every state the watchers were told of
};

TEST_F(InspectorNotifierTest, ThePhaseFollowsTheRunAndBackCancelsTheRecognitionUnderWay) {
  using Phase = InspectorNotifier::Phase;
  const SourceDocument photo = fileDocument(QStringLiteral("board.png"), SourceDocumentKind::image,
                                            QStringLiteral("/docs/board.png"));
  notifier.processDocumentFromSource(photo);
  // An image skips the engine's bytes run and goes straight to recognition, so the phase is
  // recognizing at once.
  EXPECT_EQ(notifier.phase(), Phase::recognizing);
  ASSERT_EQ(recognizer->calls.size(), 1u);
  // reset is Back: it has to cancel the recognition that is still pending so that a recognizer
  // watching its promise can stop.
  notifier.reset();
  EXPECT_TRUE(recognizer->calls[0].answer.promise->isCanceled()) << "a recognizer that watches can stop";
  EXPECT_EQ(notifier.phase(), Phase::none);
  // The answer arrives after the cancellation. It must neither leave idle nor start an engine run.
  recognizer->calls[0].answer.finish(QStringLiteral("too late"));
  drainEvents();
  EXPECT_TRUE(state().isIdle());
  EXPECT_TRUE(engine->textCalls.empty()) << "a cancelled recognition starts no run";

  notifier.processDocumentFromSource(photo);
  recognizer->calls.back().answer.finish(QStringLiteral("Call Ann on 555-0100"));
  // Here the recognized text is handed to the engine, so the phase moves on to sanitizing and the
  // finished recognition is not cancelled.
  ASSERT_TRUE(settle([&] { return !engine->textCalls.empty(); }));
  EXPECT_EQ(notifier.phase(), Phase::sanitizing);
  EXPECT_FALSE(recognizer->calls.back().answer.promise->isCanceled());
  engine->textCalls.back().answer.finish(successWith(QStringLiteral("Call [NAME_1]")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_EQ(notifier.phase(), Phase::none);
}

// Whatever comes after a recognition that has finished (a reprocess, Back,
// the next file), it is not cancelled after the fact: cancelling a finished
// future whose continuation has run reaches freed memory in Qt 6.4, which
// crashed the program on the next file opened after a scan.
TEST_F(InspectorNotifierTest, AFinishedRecognitionIsNeverCancelledAfterwards) {
  const struct {
    const char* name;
    SourceDocument document;
  } rows[] = {
      {"image", fileDocument(QStringLiteral("board.png"), SourceDocumentKind::image, QStringLiteral("/docs/board.png"))},
      {"scan", fileDocument(QStringLiteral("scan.pdf"), SourceDocumentKind::pdf, QStringLiteral("/docs/scan.pdf"))},
  };
  // Each action that can follow a finished scan: reprocess, the sample, another file, and Back.
  // Every row is paired with every action, which gives eight runs.
  const std::function<void()> afterwards[] = {
      [&] { notifier.reprocessCurrentDocument(); },
      [&] { notifier.processDocument(); },
      [&] { notifier.processFile(QStringLiteral("/docs/next.txt")); },
      [&] { notifier.reset(); },
  };
  for (const auto& r : rows) {
    for (const auto& next : afterwards) {
      SCOPED_TRACE(r.name);
      // Start each round idle and with an empty recognizer log, so that calls[0] is always this
      // round's recognition.
      notifier.reset();
      recognizer->calls.clear();
      notifier.processDocumentFromSource(r.document);
      // A PDF first goes to the engine as bytes. Only the scanned-PDF failure hands it on to
      // recognition.
      if (r.document.kind == SourceDocumentKind::pdf) {
        ASSERT_FALSE(engine->documentCalls.empty());
        engine->documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
      }
      ASSERT_TRUE(settle([&] { return recognizer->calls.size() == 1; }));
      // The engine's text log is not cleared between rounds, so the test waits for exactly one
      // more call than it saw before.
      const std::size_t textCalls = engine->textCalls.size();
      recognizer->calls[0].answer.finish(QStringLiteral("Call Ann on 555-0100"));
      ASSERT_TRUE(settle([&] { return engine->textCalls.size() == textCalls + 1; }));
      engine->textCalls.back().answer.finish(successWith(QStringLiteral("Call [NAME_1]")));
      ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
      // The action runs only after success, when the recognition's continuation has already run.
      // Draining events lets any late cancellation surface before the check.
      next();
      drainEvents();
      EXPECT_FALSE(recognizer->calls[0].answer.promise->isCanceled());
    }
  }
}

TEST_F(InspectorNotifierTest, AFileBeingReadShowsTheReadingPhaseUntilItsTextGoesToTheEngine) {
  using Phase = InspectorNotifier::Phase;
  // The read is left open, so the spinner state and the reading phase must hold until the read is
  // finished.
  notifier.processFile(QStringLiteral("/docs/notes.txt"));
  EXPECT_EQ(state().kind(), Kind::parsing);
  EXPECT_EQ(notifier.phase(), Phase::reading);
  ASSERT_EQ(reads.size(), 1u);
  const SourceDocument notes = textDocument(QStringLiteral("notes.txt"), QStringLiteral("mail a@b.example"));
  // Once the read returns a text document, its text goes to the engine and the phase becomes
  // sanitizing.
  reads.front().answer.finish(ServiceResult<SourceDocument>::done(notes));
  ASSERT_TRUE(settle([&] { return !engine->textCalls.empty(); }));
  EXPECT_EQ(notifier.phase(), Phase::sanitizing);
}

TEST_F(InspectorNotifierTest, TextDocumentRunsAsTextAndItsReprocessRunsTheSameText) {
  const SourceDocument doc = textDocument(QStringLiteral("notes.md"), QStringLiteral("mail a@b.example"));
  notifier.processDocumentFromSource(doc);
  EXPECT_EQ(state().kind(), Kind::parsing);
  ASSERT_EQ(engine->textCalls.size(), 1u);
  EXPECT_EQ(engine->textCalls[0].text, QStringLiteral("mail a@b.example"));
  engine->textCalls[0].answer.finish(successWith(QStringLiteral("mail [EMAIL_1]")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  // The shown document is the source without its bytes, because a document with its own text keeps
  // only the text.
  EXPECT_EQ(state().success().document, withoutBytes(doc));
  EXPECT_FALSE(state().success().usedStub);
  // successWith with one argument gives no source text. An empty source text must not replace the
  // text the run was given.
  EXPECT_EQ(notifier.currentText(), QStringLiteral("mail a@b.example")) << "an empty source text keeps the text";

  // Clearing the history means only the reprocess's own transitions are compared below.
  kinds.clear();
  notifier.reprocessCurrentDocument();
  EXPECT_EQ(state().kind(), Kind::success) << "a reprocess shows no spinner";
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].text, QStringLiteral("mail a@b.example"));
  engine->textCalls[1].answer.finish(successWith(QStringLiteral("again")));
  ASSERT_TRUE(settle([&] { return state().success().result.markdown == QStringLiteral("again"); }));
  // A reprocess keeps the old success on screen until the new one replaces it, so the only
  // notification is a single success.
  EXPECT_EQ(kinds, std::vector<Kind>{Kind::success});
  EXPECT_TRUE(engine->documentCalls.empty());
}

TEST_F(InspectorNotifierTest, ImageIsRecognisedOnceThenItsTextIsSanitized) {
  const SourceDocument image = fileDocument(QStringLiteral("scan.png"), SourceDocumentKind::image,
                                            QStringLiteral("/docs/scan.png"), QByteArray("\x89PNG"));
  notifier.processDocumentFromSource(image);
  EXPECT_EQ(state().kind(), Kind::parsing);
  ASSERT_EQ(recognizer->calls.size(), 1u);
  EXPECT_EQ(recognizer->calls[0].path, QStringLiteral("/docs/scan.png"));
  // Recognition is asked for with a fixed language list: "eng" then "deu".
  EXPECT_EQ(recognizer->calls[0].languages, (QStringList{QStringLiteral("eng"), QStringLiteral("deu")}));
  recognizer->calls[0].answer.finish(QStringLiteral("Call 555-0100"));
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  // The engine run that follows recognition does not emit a second parsing state. Together with
  // the earlier check this gives parsing then success.
  EXPECT_EQ(state().kind(), Kind::parsing);
  EXPECT_EQ(engine->textCalls[0].text, QStringLiteral("Call 555-0100"));
  engine->textCalls[0].answer.finish(successWith(QStringLiteral("Call [PHONE_1]")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_TRUE(notifier.textFromOcr());
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::parsing, Kind::success}));

  // The recognized text is kept, so a reprocess sends it to the engine again and does not run
  // recognition a second time.
  notifier.reprocessCurrentDocument();
  EXPECT_EQ(recognizer->calls.size(), 1u) << "the recognised text is reused";
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].text, QStringLiteral("Call 555-0100"));
}

TEST_F(InspectorNotifierTest, ImageWithoutPathIsRecognisedFromItsBytes) {
  notifier.processDocumentFromSource(
      fileDocument(QStringLiteral("paste.png"), SourceDocumentKind::image, std::nullopt, QByteArray("\x89PNG")));
  ASSERT_EQ(recognizer->calls.size(), 1u);
  // With no path, the recognizer gets the document's bytes and an empty path, and isPdf is false
  // because the document is an image.
  EXPECT_TRUE(recognizer->calls[0].path.isEmpty());
  EXPECT_EQ(recognizer->calls[0].bytes, QByteArray("\x89PNG"));
  EXPECT_FALSE(recognizer->calls[0].isPdf);
}

// Every way recognition of an image can come to nothing ends in the same
// error, never in a spinner that stays.
TEST_F(InspectorNotifierTest, ImageWhoseRecognitionFindsNothingOrFailsEndsInTheError) {
  enum class How { empty, futureThrows, callThrows };
  for (How how : {How::empty, How::futureThrows, How::callThrows}) {
    // The three ways are: the recognizer answers with empty text, its future fails with an
    // exception, or the call itself throws before returning a future.
    SCOPED_TRACE(int(how));
    recognizer->calls.clear();
    // With callThrows no call is logged, so only the other two ways finish calls.at(0).
    recognizer->throwOnCall = how == How::callThrows;
    notifier.processDocumentFromSource(
        fileDocument(QStringLiteral("blank.png"), SourceDocumentKind::image, QStringLiteral("/docs/blank.png")));
    if (how == How::empty) recognizer->calls.at(0).answer.finish(QString());
    if (how == How::futureThrows)
      recognizer->calls.at(0).answer.fail(std::make_exception_ptr(std::runtime_error("vision crashed")));
    ASSERT_TRUE(settle([&] { return state().isError(); }));
    EXPECT_EQ(state().failure(),
              (SanitizeFailure{SanitizeErrorCode::parseFailed,
                               QStringLiteral("On-device OCR could not find readable text in this image.")}));
    // A failed recognition leaves no current text and never reaches the engine.
    EXPECT_FALSE(notifier.currentText().has_value());
    EXPECT_TRUE(engine->textCalls.empty());
  }
}

TEST_F(InspectorNotifierTest, ReprocessOfAnImageWhoseRecognitionFailedRecognisesAgain) {
  notifier.processDocumentFromSource(
      fileDocument(QStringLiteral("scan.png"), SourceDocumentKind::image, QStringLiteral("/docs/scan.png")));
  recognizer->calls.at(0).answer.finish(QString());
  ASSERT_TRUE(settle([&] { return state().isError(); }));

  kinds.clear();
  // Nothing was recognized before, so a reprocess has to run recognition again rather than reuse a
  // text.
  notifier.reprocessCurrentDocument();
  ASSERT_EQ(recognizer->calls.size(), 2u);
  EXPECT_TRUE(engine->documentCalls.empty()) << "an image is never handed to the engine as bytes";
  recognizer->calls[1].answer.finish(QStringLiteral("now legible"));
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  engine->textCalls[0].answer.finish(successWith(QStringLiteral("now legible")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_EQ(kinds, std::vector<Kind>{Kind::success}) << "no spinner on a reprocess";
}

TEST_F(InspectorNotifierTest, ScannedPdfGoesThroughRecognitionAndBack) {
  const SourceDocument pdf =
      fileDocument(QStringLiteral("scan.pdf"), SourceDocumentKind::pdf, QStringLiteral("/docs/scan.pdf"));
  notifier.processDocumentFromSource(pdf);
  ASSERT_EQ(engine->documentCalls.size(), 1u);
  // scannedPdfNeedsOcr does not end the run. It sends the document's path to recognition while the
  // spinner stays.
  engine->documentCalls[0].answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
  ASSERT_TRUE(settle([&] { return recognizer->calls.size() == 1; }));
  EXPECT_EQ(state().kind(), Kind::parsing) << "the engine's failure is not shown";
  EXPECT_EQ(recognizer->calls[0].path, QStringLiteral("/docs/scan.pdf"));
  recognizer->calls[0].answer.finish(QStringLiteral("scanned words"));
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  engine->textCalls[0].answer.finish(successWith(QStringLiteral("scanned words")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::parsing, Kind::success}));
  // Unlike a text document, the scanned PDF is shown with its bytes, exactly as it was given.
  EXPECT_EQ(state().success().document, pdf);

  // The reprocess reuses the recognized text. It starts neither the engine's bytes run nor another
  // recognition.
  notifier.reprocessCurrentDocument();
  EXPECT_EQ(engine->documentCalls.size(), 1u);
  EXPECT_EQ(recognizer->calls.size(), 1u);
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].text, QStringLiteral("scanned words"));
}

// The failure table: each row is how a run ends and what the error says.
TEST_F(InspectorNotifierTest, FailuresEndInTheErrorStateWithTheirMessage) {
  struct Row {
    const char* what;
    std::function<void(InspectorNotifier&, FakeSanitizer&, FakeRecognizer&)> run;
    SanitizeFailure expected;
  };
  // The code's fixed message. A scanned PDF that cannot be recognized because it has no path keeps
  // this message.
  const QString bridgeScanMessage = fixedMessage(SanitizeErrorCode::scannedPdfNeedsOcr);
  // Each row shows one outcome. An exception in a text run becomes unknown with a "Sanitization
  // failed: " prefix. One in a bytes run becomes fileOpenFailed with "Could not read <name>: ". An
  // engine failure passes through unchanged. A scan with no path keeps the engine's code and fixed
  // message. A failed recognition of a scan gets its own message.
  const std::vector<Row> rows = {
      {"text run throws",
       [](auto& n, auto& e, auto&) {
         n.processDocumentFromSource(textDocument(QStringLiteral("a.txt"), QStringLiteral("x")));
         e.textCalls.back().answer.fail(std::make_exception_ptr(std::runtime_error("worker died")));
       },
       {SanitizeErrorCode::unknown, QStringLiteral("Sanitization failed: worker died")}},
      {"bytes run throws past the worker",
       [](auto& n, auto& e, auto&) {
         n.processDocumentFromSource(fileDocument(QStringLiteral("b.docx"), SourceDocumentKind::docx));
         e.documentCalls.back().answer.fail(std::make_exception_ptr(std::runtime_error("no memory")));
       },
       {SanitizeErrorCode::fileOpenFailed, QStringLiteral("Could not read b.docx: no memory")}},
      {"engine failure passes as it came",
       [](auto& n, auto& e, auto&) {
         n.processDocumentFromSource(fileDocument(QStringLiteral("c.pdf"), SourceDocumentKind::pdf));
         e.documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::encryptedPdf));
       },
       SanitizeFailure::of(SanitizeErrorCode::encryptedPdf)},
      {"scanned PDF without a path",
       [](auto& n, auto& e, auto&) {
         n.processDocumentFromSource(fileDocument(QStringLiteral("d.pdf"), SourceDocumentKind::pdf));
         e.documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
       },
       {SanitizeErrorCode::scannedPdfNeedsOcr, bridgeScanMessage}},
      {"scanned PDF whose recognition finds nothing",
       [](auto& n, auto& e, auto& r) {
         n.processDocumentFromSource(
             fileDocument(QStringLiteral("e.pdf"), SourceDocumentKind::pdf, QStringLiteral("/docs/e.pdf")));
         e.documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
         // The engine's failure has to be turned into a recognition call first, and only then can
         // that call be failed.
         ASSERT_TRUE(settle([&] { return !r.calls.empty(); }));
         r.calls.back().answer.fail(std::make_exception_ptr(std::runtime_error("gone")));
       },
       {SanitizeErrorCode::scannedPdfNeedsOcr,
        QStringLiteral("Scanned PDF requires OCR, but no text could be recognized.")}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.run(notifier, *engine, *recognizer);
    // On failure, the streamed state text shows where the run stopped.
    ASSERT_TRUE(settle([&] { return state().isError(); })) << state().toString().toStdString();
    EXPECT_EQ(state().failure(), row.expected);
    // Every row begins from idle with a fresh current document, so no earlier row can make a later
    // row's run stale.
    notifier.reset();
  }
}

TEST_F(InspectorNotifierTest, WithoutTheEngineADocumentFailsAtOnceAndTextStillWorks) {
  // The stub engine cannot parse documents. A PDF is rejected before any call is made, and text
  // still runs.
  engine->stub = true;
  notifier.processDocumentFromSource(
      fileDocument(QStringLiteral("report.pdf"), SourceDocumentKind::pdf, QStringLiteral("/docs/report.pdf")));
  EXPECT_EQ(kinds, std::vector<Kind>{Kind::error}) << "no spinner before the error";
  EXPECT_EQ(state().failure().code, SanitizeErrorCode::unsupportedFileType);
  EXPECT_EQ(state().failure().message,
            QStringLiteral("report.pdf is a pdf file. Real PDF parsing needs the native engine, which is not "
                           "bundled in this build. Plain-text files (.txt, .md) work today."));
  EXPECT_TRUE(engine->documentCalls.empty());

  // A reprocess of the rejected PDF is rejected again with the same code and starts no call.
  notifier.reprocessCurrentDocument();
  EXPECT_EQ(state().failure().code, SanitizeErrorCode::unsupportedFileType);

  notifier.processDocumentFromSource(textDocument(QStringLiteral("a.txt"), QStringLiteral("plain")));
  engine->textCalls.at(0).answer.finish(successWith(QStringLiteral("plain")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  // The success records that it came from the stub engine.
  EXPECT_TRUE(state().success().usedStub);
}

TEST_F(InspectorNotifierTest, ALaterRunWinsOverAnEarlierOneThatEndsAfterIt) {
  const SourceDocument slow = fileDocument(QStringLiteral("slow.pdf"), SourceDocumentKind::pdf);
  const SourceDocument quick = textDocument(QStringLiteral("quick.txt"), QStringLiteral("quick text"));
  // slow is a PDF with no path. Its bytes run is logged first and stays open while quick is
  // started.
  notifier.processDocumentFromSource(slow);
  notifier.processDocumentFromSource(quick);
  engine->textCalls.at(0).answer.finish(successWith(QStringLiteral("quick result")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));

  // A copy of the state, so the comparison after the stale answer compares values and not the same
  // object.
  auto shown = state();
  engine->documentCalls.at(0).answer.finish(successWith(QStringLiteral("slow result"), QStringLiteral("slow src")));
  drainEvents();
  EXPECT_EQ(state(), shown) << "a stale outcome changes nothing";
  EXPECT_EQ(state().success().result.markdown, QStringLiteral("quick result"));
  EXPECT_EQ(notifier.currentDocument(), withoutBytes(quick));
  EXPECT_EQ(notifier.currentText(), QStringLiteral("quick text"));
}

// Reading a file is part of its run: a slow read that ends after a newer
// document (or a reset) was started changes nothing on screen.
TEST_F(InspectorNotifierTest, ASlowReadNeverReplacesANewerDocument) {
  const SourceDocument slow = textDocument(QStringLiteral("slow.txt"), QStringLiteral("slow text"));
  const SourceDocument quick = textDocument(QStringLiteral("quick.txt"), QStringLiteral("quick text"));
  struct Row {
    const char* what;
    std::function<void(InspectorNotifier&)> newer;
    Kind shown;
  };
  const Row rows[] = {
      {"a newer file", [](InspectorNotifier& n) { n.processFile(QStringLiteral("/docs/quick.txt")); }, Kind::success},
      {"a document", [&](InspectorNotifier& n) { n.processDocumentFromSource(quick); }, Kind::success},
      {"the sample", [](InspectorNotifier& n) { n.processDocument(); }, Kind::success},
      {"reset", [](InspectorNotifier& n) { n.reset(); }, Kind::idle},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A notifier of its own for each row, on the shared fakes. Because the fakes are shared, their
    // logs are cleared below. The fixture's kinds vector does not follow this notifier.
    InspectorNotifier inspector(fakes.seams());
    reads.clear();
    engine->textCalls.clear();
    // The slow read is logged first, so reads.front() stays the slow file in every row.
    inspector.processFile(QStringLiteral("/docs/slow.txt"));
    EXPECT_TRUE(inspector.value().isParsing()) << "the spinner shows while the file is read";
    row.newer(inspector);
    // Only the "newer file" row logs a second read. That read returns the quick document and
    // starts its text run.
    if (reads.size() == 2) reads.back().answer.finish(ServiceResult<SourceDocument>::done(quick));
    // The rows that end in success need their newer run answered before the slow read finishes.
    // The reset row stays idle.
    if (row.shown == Kind::success) {
      ASSERT_TRUE(settle([&] { return !engine->textCalls.empty(); }));
      engine->textCalls.back().answer.finish(successWith(QStringLiteral("newer result")));
      ASSERT_TRUE(settle([&] { return inspector.value().isSuccess(); }));
    }
    const auto shownDocument = inspector.currentDocument();
    // The slow read ends last. It must not start a run or replace what is shown.
    reads.front().answer.finish(ServiceResult<SourceDocument>::done(slow));
    drainEvents();
    EXPECT_EQ(inspector.value().kind(), row.shown);
    EXPECT_EQ(inspector.currentDocument(), shownDocument);
    // The only engine call is the newer run's, or none at all after reset.
    EXPECT_EQ(engine->textCalls.size(), row.shown == Kind::success ? 1u : 0u) << "the slow file is never run";
  }
}

TEST_F(InspectorNotifierTest, AFileThatCannotBeReadEndsInTheErrorWithItsReason) {
  notifier.processFile(QStringLiteral("/docs/big.pdf"));
  // A failed read passes its reason through unchanged as the message of a fileOpenFailed failure.
  reads.front().answer.finish(ServiceResult<SourceDocument>::failed(
      QStringLiteral("Could not read big.pdf: the name says PDF, but the content is not a PDF document.")));
  ASSERT_TRUE(settle([&] { return state().isError(); }));
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::parsing, Kind::error}));
  EXPECT_EQ(state().failure(),
            (SanitizeFailure{SanitizeErrorCode::fileOpenFailed,
                             QStringLiteral("Could not read big.pdf: the name says PDF, but the content is not a PDF "
                                            "document.")}));
  // The document stays current so that it can be reprocessed. It keeps the name and path from the
  // read request, but its kind is unknown.
  ASSERT_TRUE(notifier.currentDocument());
  EXPECT_EQ(notifier.currentDocument()->name, QStringLiteral("big.pdf"));
  EXPECT_EQ(notifier.currentDocument()->kind, SourceDocumentKind::unknown) << "its name is no longer taken for its kind";
  EXPECT_EQ(notifier.currentDocument()->path, QStringLiteral("/docs/big.pdf"));
  EXPECT_TRUE(engine->documentCalls.empty());
}

TEST_F(InspectorNotifierTest, AStaleFailureOrRecognitionChangesNothingEither) {
  notifier.processDocumentFromSource(
      fileDocument(QStringLiteral("scan.pdf"), SourceDocumentKind::pdf, QStringLiteral("/docs/scan.pdf")));
  engine->documentCalls.at(0).answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
  ASSERT_TRUE(settle([&] { return recognizer->calls.size() == 1; }));
  notifier.processDocument();  // the sample, while the scan is being recognised
  engine->textCalls.at(0).answer.finish(successWith(QStringLiteral("sample result")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));

  // The scan's recognition ends after the sample has taken over, so its text must be dropped.
  recognizer->calls[0].answer.finish(QStringLiteral("late scan text"));
  drainEvents();
  EXPECT_EQ(engine->textCalls.size(), 1u) << "the stale recognition starts no run";
  EXPECT_FALSE(notifier.textFromOcr());
  EXPECT_EQ(notifier.currentText(), sampleDocumentText());
}

TEST_F(InspectorNotifierTest, ResetMakesTheRunningCallStale) {
  notifier.processDocumentFromSource(textDocument(QStringLiteral("a.txt"), QStringLiteral("text")));
  notifier.reset();
  EXPECT_TRUE(state().isIdle());
  // The call was started before the reset. Its failure arrives afterwards and must not leave idle
  // or bring back a document.
  engine->textCalls.at(0).answer.finish(SanitizeFailure::of(SanitizeErrorCode::parseFailed));
  drainEvents();
  EXPECT_TRUE(state().isIdle());
  EXPECT_FALSE(notifier.currentDocument().has_value());
}

TEST_F(InspectorNotifierTest, ATextFileReadAsItsBytesIsHeldOnceAndBackDiscardsItsRun) {
  const QByteArray bytes("mail a@b.example\r\n");
  const SourceDocument file = fileDocument(QStringLiteral("big.txt"), SourceDocumentKind::text,
                                           QStringLiteral("/docs/big.txt"), bytes);
  notifier.processFile(QStringLiteral("/docs/big.txt"));
  ASSERT_EQ(reads.size(), 1u);
  reads.front().answer.finish(ServiceResult<SourceDocument>::done(file));
  // The read returned only bytes for a text file. These bytes are still sent to the engine as
  // text, with their line endings unchanged.
  ASSERT_TRUE(settle([&] { return !engine->textCalls.empty(); })) << "a text file goes to the engine as text";
  EXPECT_EQ(engine->textCalls[0].text, QStringLiteral("mail a@b.example\r\n"));
  EXPECT_FALSE(notifier.currentText().has_value()) << "nothing decoded before the engine answers";
  SanitizeSuccess echoed = successWith(QStringLiteral("mail [EMAIL_1]"));
  echoed.sourceText = DocumentText::fromValidUtf8(bytes);  // the bridge hands back the bytes it sent
  engine->textCalls[0].answer.finish(echoed);
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  ASSERT_TRUE(notifier.currentText().has_value());
  // The decoded text uses the document's own byte buffer rather than a copy, so a large file is
  // held once. Comparing the data pointers proves this.
  EXPECT_EQ(notifier.currentText()->utf8().data(), notifier.currentDocument()->bytes->constData())
      << "the source text and the document are one buffer";
  EXPECT_EQ(state().success().document->bytes->constData(), bytes.constData());

  notifier.reprocessCurrentDocument();
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].text, QStringLiteral("mail a@b.example\r\n")) << "the same bytes run again";
  // Back while the reprocess is still running. The late answer must leave idle with no document
  // and no text.
  notifier.reset();
  engine->textCalls[1].answer.finish(successWith(QStringLiteral("late")));
  drainEvents();
  EXPECT_TRUE(state().isIdle()) << "Back discards the run under way";
  EXPECT_FALSE(notifier.currentDocument().has_value());
  EXPECT_FALSE(notifier.currentText().has_value());
}

TEST_F(InspectorNotifierTest, AResultLeftBehindIsLetGoOf) {
  // However the result leaves the screen, the notifier keeps nothing of it:
  // a long document's texts and findings must not outlive it.
  const struct {
    const char* name;
    std::function<void(InspectorNotifier&, FakeSanitizer&)> leave;
  } cases[] = {
      {"back", [](InspectorNotifier& n, FakeSanitizer&) { n.reset(); }},
      {"another document", [](InspectorNotifier& n, FakeSanitizer&) { n.processDocument(); }},
      {"a failed reprocess",
       [](InspectorNotifier& n, FakeSanitizer& e) {
         n.reprocessCurrentDocument();
         e.textCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::parseFailed));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notifier.processDocumentFromSource(textDocument(QStringLiteral("a.txt"), QStringLiteral("mail a@b.example")));
    // Allocated texts: a literal is static and never counts as held alone.
    SanitizeSuccess success = successWith(QString::fromLatin1("mail [EMAIL_1]"));
    success.findings = {{QStringLiteral("EMAIL"), 1, QStringLiteral("a@b.example"), QStringLiteral("[EMAIL_1]")}};
    engine->textCalls.back().answer.finish(std::move(success));
    ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
    engine->textCalls.clear();  // the fake's finished call keeps its answer
    // These copies share their data with the state. isDetached being false shows the sharing.
    QString markdown = state().success().result.markdown.toString();
    QList<RedactionFinding> findings = state().success().result.findings;
    ASSERT_FALSE(findings.isDetached());

    // After leaving the result, the state must release its share. The local copies become detached
    // once they are the only owners.
    c.leave(notifier, *engine);
    ASSERT_TRUE(settle([&] { return !state().isSuccess(); }));
    ASSERT_TRUE(settle([&] { return findings.isDetached() && markdown.isDetached(); }))
        << "the left result is still held";
  }
}

TEST_F(InspectorNotifierTest, OfTwoReprocessesTheLaterOneIsShown) {
  notifier.processDocument();
  engine->textCalls.at(0).answer.finish(successWith(QStringLiteral("first")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  // Each reprocess runs with the configuration as it stands when it starts: the first with
  // pseudonymize on, the second with deepScan on as well.
  config.pseudonymize = true;
  notifier.reprocessCurrentDocument();
  config.deepScan = true;
  notifier.reprocessCurrentDocument();
  // The later reprocess finishes first, and then the earlier one finishes. Only the later one may
  // be shown.
  engine->textCalls.at(2).answer.finish(successWith(QStringLiteral("third")));
  ASSERT_TRUE(settle([&] { return state().success().result.markdown == QStringLiteral("third"); }));
  engine->textCalls.at(1).answer.finish(successWith(QStringLiteral("second")));
  drainEvents();
  EXPECT_EQ(state().success().result.markdown, QStringLiteral("third"));
  EXPECT_TRUE(state().success().config.deepScan) << "the state carries the configuration of its own run";
}

TEST_F(InspectorNotifierTest, SampleRunHasNoDocumentAndItsRetryRunsTheSampleAgain) {
  notifier.processDocument();
  ASSERT_EQ(engine->textCalls.size(), 1u);
  EXPECT_EQ(engine->textCalls[0].text, sampleDocumentText());
  // The second argument is the source text. Because it is not empty, it replaces the sample text
  // as the current text.
  engine->textCalls[0].answer.finish(successWith(QStringLiteral("s"), QStringLiteral("extracted")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_FALSE(state().success().document.has_value());
  EXPECT_EQ(notifier.currentText(), QStringLiteral("extracted")) << "a non-empty source text becomes the text";

  // The retry runs the extracted text. No document is kept for it.
  notifier.reprocessCurrentDocument();
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].text, QStringLiteral("extracted"));
}

TEST_F(InspectorNotifierTest, AFailedReprocessReplacesTheShownResult) {
  // A docx goes to the engine as bytes. Its success without a source text leaves no current text.
  notifier.processDocumentFromSource(fileDocument(QStringLiteral("a.docx"), SourceDocumentKind::docx));
  engine->documentCalls.at(0).answer.finish(successWith(QStringLiteral("ok")));
  ASSERT_TRUE(settle([&] { return state().isSuccess(); }));
  EXPECT_FALSE(notifier.currentText().has_value()) << "a bytes run without source text leaves no text";

  notifier.reprocessCurrentDocument();
  EXPECT_TRUE(state().isSuccess());
  // A bytes run has no text to reuse, so a reprocess starts a new bytes run while the old success
  // stays shown.
  ASSERT_EQ(engine->documentCalls.size(), 2u) << "the file is read and parsed again";
  engine->documentCalls[1].answer.finish(SanitizeFailure::of(SanitizeErrorCode::invalidPiiRegex));
  ASSERT_TRUE(settle([&] { return state().isError(); }));
  EXPECT_EQ(state().failure().code, SanitizeErrorCode::invalidPiiRegex);
  EXPECT_EQ(notifier.currentDocument()->name, QStringLiteral("a.docx")) << "the document survives the failure";
}

TEST(SanitizeDocumentInWorkerTest, ReadsBytesOrPathAndTurnsExceptionsIntoFailures) {
  // The call a document becomes: the bytes of a bytes call, or the UTF-8
  // of a text call and where its text starts.
  struct BytesCall {
    QByteArray bytes;
  };
  struct TextCall {
    QByteArray utf8;
    qsizetype from;
  };
  struct Row {
    const char* what;
    SourceDocument document;
    std::optional<QByteArray> fileContent;  // what reading the path gives
    bool sanitizeThrows;
    std::variant<BytesCall, TextCall, SanitizeFailure> expected;
  };
  // A text-kind file with a path and the given bytes. The rows vary only its encoding.
  auto textFile = [](QByteArray bytes) {
    return fileDocument(QStringLiteral("a.txt"), SourceDocumentKind::text, QStringLiteral("/x"), std::move(bytes));
  };
  // The rows cover these cases. A document's own bytes win over reading its path. A path alone is
  // read. A failed read keeps the reader's message. An empty path with no bytes is invalidRequest.
  // An exception in the engine call becomes fileOpenFailed. Text files become text calls that
  // start after a byte-order mark. Bytes that are not UTF-8 are re-encoded one character per byte.
  const std::vector<Row> rows = {
      {"own bytes", fileDocument(QStringLiteral("a.pdf"), SourceDocumentKind::pdf, QStringLiteral("/x")),
       QByteArray("from file"), false, BytesCall{QByteArray("%PDF-1.7")}},
      {"path only", fileDocument(QStringLiteral("a.pdf"), SourceDocumentKind::pdf, QStringLiteral("/x"), std::nullopt),
       QByteArray("from file"), false, BytesCall{QByteArray("from file")}},
      {"unreadable path", fileDocument(QStringLiteral("a.pdf"), SourceDocumentKind::pdf, QStringLiteral("/x"),
                                       std::nullopt),
       std::nullopt, false,
       SanitizeFailure{SanitizeErrorCode::fileOpenFailed, QStringLiteral("Could not read a.pdf: it is not a regular file.")}},
      {"neither", fileDocument(QStringLiteral("a.pdf"), SourceDocumentKind::pdf, QString(), std::nullopt),
       std::nullopt, false,
       SanitizeFailure{SanitizeErrorCode::invalidRequest, QStringLiteral("a.pdf has no readable bytes or file path.")}},
      {"throws", fileDocument(QStringLiteral("a.pdf"), SourceDocumentKind::pdf), std::nullopt, true,
       SanitizeFailure{SanitizeErrorCode::fileOpenFailed, QStringLiteral("Could not read a.pdf: bad utf-8")}},
      {"a UTF-8 text file is sent as text", textFile(QByteArray("Hi \xC3\xA9\r\n")), std::nullopt, false,
       TextCall{QByteArray("Hi \xC3\xA9\r\n"), 0}},
      {"its text starts after a byte-order mark", textFile(QByteArray("\xEF\xBB\xBFHi")), std::nullopt, false,
       TextCall{QByteArray("\xEF\xBB\xBFHi"), 3}},
      {"a text file read from its path", fileDocument(QStringLiteral("a.txt"), SourceDocumentKind::text,
                                                      QStringLiteral("/x"), std::nullopt),
       QByteArray("from file"), false, TextCall{QByteArray("from file"), 0}},
      // Nothing but UTF-8 reaches the engine: a legacy file goes as the text
      // it stands for, every byte a character.
      {"a Latin-1 text file is sent as its text", textFile(QByteArray("caf\xE9")), std::nullopt, false,
       TextCall{QByteArray("caf\xC3\xA9"), 0}},
      {"a Latin-1 text file read from its path", fileDocument(QStringLiteral("a.txt"), SourceDocumentKind::text,
                                                               QStringLiteral("/x"), std::nullopt),
       QByteArray("cr\xE8me"), false, TextCall{QByteArray("cr\xC3\xA8me"), 0}},
      {"a text file cut inside a character keeps its last byte", textFile(QByteArray("ab\xC3")), std::nullopt,
       false, TextCall{QByteArray("ab\xC3\x83"), 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::optional<std::variant<BytesCall, TextCall>> call;
    // Shared by both engine callbacks. It throws when the row asks, so the throw happens inside
    // whichever call the document became.
    auto answer = [&]() -> SanitizeResult {
      if (row.sanitizeThrows) throw std::runtime_error("bad utf-8");
      return successWith(QStringLiteral("ok"));
    };
    // The arguments are the document, a default config, the bytes callback, the text callback with
    // the offset where the text starts, and the path reader.
    const SanitizeResult result = sanitizeDocumentInWorker(
        row.document, SanitizeConfig{},
        [&](const QByteArray& b, const SanitizeConfig&) {
          call = BytesCall{b};
          return answer();
        },
        [&](const QByteArray& t, qsizetype from, const SanitizeConfig&) {
          call = TextCall{t, from};
          return answer();
        },
        [&](const QString&) -> std::expected<QByteArray, QString> {
          if (row.fileContent) return *row.fileContent;
          return std::unexpected(QStringLiteral("Could not read a.pdf: it is not a regular file."));
        });
    // For failure rows only the failure is compared. Some of them fail before any callback is
    // called.
    if (const auto* failure = std::get_if<SanitizeFailure>(&row.expected)) {
      ASSERT_TRUE(result.isFailure());
      EXPECT_EQ(result.failure(), *failure);
      continue;
    }
    EXPECT_TRUE(result.isSuccess());
    // Each success row must have reached one of the two callbacks, and the type of the call is
    // checked before its contents are compared.
    ASSERT_TRUE(call.has_value());
    if (const auto* bytes = std::get_if<BytesCall>(&row.expected)) {
      ASSERT_TRUE(std::holds_alternative<BytesCall>(*call)) << "a text call instead";
      EXPECT_EQ(std::get<BytesCall>(*call).bytes, bytes->bytes);
    } else {
      const auto& text = std::get<TextCall>(row.expected);
      ASSERT_TRUE(std::holds_alternative<TextCall>(*call)) << "a bytes call instead";
      EXPECT_EQ(std::get<TextCall>(*call).utf8, text.utf8);
      EXPECT_EQ(std::get<TextCall>(*call).from, text.from);
    }
  }
}

}  // namespace
}  // namespace pellorin
