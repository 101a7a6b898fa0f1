/*
 * Tests the batch notifier. It gathers up to 60 source documents from file lists, the picker and
 * dropped paths, and skips duplicates. It extracts each queued file's text one at a time through
 * the fake engine and recognizer, then combines the ready texts into one document. The fixture
 * wires a notifier to fakes that answer at once, unless a test clears the engine's respond hook to
 * hold an extraction open and remove, reset or add while it runs. Helpers wait on the futures the
 * notifier returns.
 */
#include "core/screens/batch/batch_notifier.h"

#include <gtest/gtest.h>

#include "core/screens/batch/batch_test_support.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::echo;
using testing::fileDoc;
using testing::textDoc;
using testing::waitFor;

class BatchNotifierTest : public ::testing::Test {
 protected:
  testing::FakeSeams fakes = testing::batchFakes();
  // Members are built in declaration order, so fakes exists before the notifier is handed its
  // seams.
  BatchNotifier batch{fakes.seams()};

  // An ASSERT inside a void helper returns only from the helper, so the calling test goes on after
  // a timeout and later checks see the partial state.
  void add(const QList<SourceDocument>& docs) { ASSERT_TRUE(waitFor(batch.addFiles(docs))); }
  const BatchItem& item(int i) const { return batch.value().items.at(i); }
  // Records a failure if the combine times out, then still reads the result. An empty optional
  // means the notifier had nothing it could combine.
  std::optional<SourceDocument> combine() {
    auto f = batch.extractAndCombine();
    EXPECT_TRUE(waitFor(f));
    return f.result();
  }
};

QList<SourceDocument> pdfs(int n, const QString& prefix = QStringLiteral("/docs/f")) {
  QList<SourceDocument> out;
  for (int i = 0; i < n; ++i) out.append(fileDoc(prefix + QString::number(i) + QStringLiteral(".pdf"), SourceDocumentKind::pdf));
  return out;
}

// The cap is 60: of 70 offered files, the first 60 are kept, ending with f59.pdf. A full batch
// takes nothing more, and pickFiles returns without calling the source.
TEST_F(BatchNotifierTest, SeventyFilesOfferedBecomeSixtyAndAFullBatchOpensNoPicker) {
  add(pdfs(70));
  ASSERT_EQ(batch.value().items.size(), 60);
  EXPECT_EQ(item(59).document.name, QStringLiteral("f59.pdf"));
  add(pdfs(3, QStringLiteral("/other/g")));
  EXPECT_EQ(batch.value().items.size(), 60);
  ASSERT_TRUE(waitFor(batch.pickFiles()));
  EXPECT_TRUE(fakes.source->pickCalls.empty());

  // Removing one item leaves 59, so the next pick asks the source for 60 − 59 = 1 file and keeps
  // only the first of the two returned.
  batch.removeFile(0);
  fakes.source->pickAnswer = pdfs(2, QStringLiteral("/picked/p"));
  ASSERT_TRUE(waitFor(batch.pickFiles()));
  ASSERT_EQ(fakes.source->pickCalls.size(), 1u);
  EXPECT_EQ(fakes.source->pickCalls.front().limit, 1);
  EXPECT_EQ(batch.value().items.size(), 60);  // only the first of the two fits
  EXPECT_EQ(batch.value().items.last().document.name, QStringLiteral("p0.pdf"));
}

TEST_F(BatchNotifierTest, DuplicatesAmongTheConsideredAreSkippedWithoutRefilling) {
  add(pdfs(58));
  // Room for 2: the first two offered are a duplicate and a new one; the
  // third is not considered even though a place is left.
  add({fileDoc(QStringLiteral("/docs/f0.pdf"), SourceDocumentKind::pdf), fileDoc(QStringLiteral("/new/a.pdf"), SourceDocumentKind::pdf),
       fileDoc(QStringLiteral("/new/b.pdf"), SourceDocumentKind::pdf)});
  EXPECT_EQ(batch.value().items.size(), 59);
}

// The table shows the rule's order. A path on both sides decides alone. A path on one side only
// means two files. Otherwise name and kind must match, and then equal texts or equal bytes decide.
// With nothing to compare, the result is not a duplicate, and an empty path string counts as no
// path.
TEST(BatchDuplicateRuleTest, FirstRuleThatAppliesDecides) {
  // Positional fields follow SourceDocument's order: name, kind, path, bytes and text, with the
  // last optional left empty.
  auto doc = [](std::optional<QString> path, QString name, SourceDocumentKind kind, std::optional<QByteArray> bytes,
                std::optional<QString> text) { return SourceDocument{name, kind, path, bytes, text, std::nullopt}; };
  const auto pdf = SourceDocumentKind::pdf;
  const auto txt = SourceDocumentKind::text;
  const struct {
    const char* name;
    SourceDocument existing;
    SourceDocument candidate;
    bool duplicate;
  } cases[] = {
      {"same path", doc("/a/x.pdf", "x.pdf", pdf, {}, {}), doc("/a/x.pdf", "y.pdf", pdf, {}, {}), true},
      {"other path", doc("/a/x.pdf", "x.pdf", pdf, {}, {}), doc("/b/x.pdf", "x.pdf", pdf, {}, {}), false},
      {"existing path, candidate none", doc("/a/x.pdf", "x.pdf", pdf, "1", {}), doc({}, "x.pdf", pdf, "1", {}), false},
      {"candidate path only", doc({}, "x.pdf", pdf, "1", {}), doc("/a/x.pdf", "x.pdf", pdf, "1", {}), false},
      {"names differ", doc({}, "x.txt", txt, {}, "t"), doc({}, "y.txt", txt, {}, "t"), false},
      {"kinds differ", doc({}, "x", txt, {}, "t"), doc({}, "x", pdf, {}, "t"), false},
      {"equal texts", doc({}, "x.txt", txt, {}, "same"), doc({}, "x.txt", txt, {}, "same"), true},
      {"different texts", doc({}, "x.txt", txt, {}, "one"), doc({}, "x.txt", txt, {}, "two"), false},
      {"equal bytes", doc({}, "x.pdf", pdf, "abc", {}), doc({}, "x.pdf", pdf, "abc", {}), true},
      // Same name and size, different content: two files.
      {"same length, other bytes", doc({}, "x.pdf", pdf, "abc", {}), doc({}, "x.pdf", pdf, "abd", {}), false},
      {"empty path is no path", doc("", "x.txt", txt, {}, "t"), doc({}, "x.txt", txt, {}, "t"), true},
      {"nothing to compare", doc({}, "x.pdf", pdf, {}, {}), doc({}, "x.pdf", pdf, {}, {}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchNotifier::isSameFile(c.existing, c.candidate), c.duplicate) << c.name;
}

// Paths are matched both within one call and against items already held. Pathless texts compare by
// name, kind and text, so the two n.txt holding x merge while n.txt holding y stays separate: 1 +
// 1 + 1 = 3 items.
TEST_F(BatchNotifierTest, SamePathTwiceInOneCallOrTwoIsOneItem) {
  const SourceDocument a = fileDoc(QStringLiteral("/docs/a.pdf"), SourceDocumentKind::pdf);
  add({a, a});
  add({a});
  EXPECT_EQ(batch.value().items.size(), 1);
  add({textDoc(QStringLiteral("n.txt"), QStringLiteral("x")), textDoc(QStringLiteral("n.txt"), QStringLiteral("x")),
       textDoc(QStringLiteral("n.txt"), QStringLiteral("y"))});
  EXPECT_EQ(batch.value().items.size(), 3);
}

// stageDocument drops bytes when the text can be had another way, either by reading the path again
// or from text already present. A document with neither path nor text comes back unchanged.
TEST_F(BatchNotifierTest, StagingDropsBytesThatCanBeReadAgain) {
  const SourceDocument withPath = fileDoc(QStringLiteral("/d/a.pdf"), SourceDocumentKind::pdf);
  EXPECT_FALSE(BatchNotifier::stageDocument(withPath).bytes);
  SourceDocument noPath = withPath;
  noPath.path.reset();
  EXPECT_EQ(BatchNotifier::stageDocument(noPath), noPath);
  SourceDocument withText = noPath;
  withText.text = QStringLiteral("t");
  EXPECT_FALSE(BatchNotifier::stageDocument(withText).bytes);
}

// The rows trace the thresholds. Fewer than five visible characters is garbage; whitespace,
// including the no-break space, does not count, and a surrogate pair counts as one. Three
// replacement characters in 100 is garbage, but two is not. Controls at 3 of 20 (15%) pass, while
// 4 of 20 fail. One control plus one replacement in 12 characters is garbage.
TEST(BatchGarbageTest, Thresholds) {
  const QString fffd(QChar(0xFFFD));
  const QString ctl(QChar(0x01));
  const struct {
    const char* name;
    QString text;
    bool garbage;
  } cases[] = {
      {"empty", QString(), true},
      {"blank", QStringLiteral(" \n\t\u00A0"), true},
      {"4 visible", QStringLiteral("ab cd"), true},
      {"5 visible", QStringLiteral("ab cde"), false},
      {"layout does not count", QStringLiteral("a\tb\nc\rd  \u00A0"), true},
      {"2 replacements in 100", QString(98, QLatin1Char('x')) + fffd + fffd, false},
      {"3 replacements in 100", QString(97, QLatin1Char('x')) + fffd + fffd + fffd, true},
      {"controls at 15%", QString(17, QLatin1Char('x')) + QString(3, QChar(0x01)), false},
      {"controls over 15%", QString(16, QLatin1Char('x')) + QString(4, QChar(0x02)), true},
      {"surrogate pairs count once", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600"), true},
      {"five emoji", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"), false},
      {"control with replacement", QString(10, QLatin1Char('x')) + ctl + fffd, true},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchNotifier::looksLikeGarbage(c.text), c.garbage) << c.name;
}

// Each part becomes a "## name" heading, a blank line and its text, and parts are joined by a
// "---" line. An empty text still gets its heading, and a text's trailing newline is kept as it
// is.
TEST_F(BatchNotifierTest, CombinedTextAndDocumentNames) {
  EXPECT_EQ(BatchNotifier::combineDocumentTexts({{QStringLiteral("a.pdf"), QStringLiteral("alpha")},
                                                 {QStringLiteral("b.txt"), QString()},
                                                 {QStringLiteral("c.csv"), QStringLiteral("gamma\n")}}),
            QStringLiteral("## a.pdf\n\nalpha\n\n---\n\n## b.txt\n\n\n\n---\n\n## c.csv\n\ngamma\n"));

  // A single ready item lends its own name to the combined document, which is a text document with
  // neither path nor bytes.
  add({textDoc(QStringLiteral("one.txt"), QStringLiteral("first"))});
  std::optional<SourceDocument> d = combine();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, QStringLiteral("one.txt"));
  EXPECT_EQ(d->text, QStringLiteral("## one.txt\n\nfirst"));
  EXPECT_EQ(d->kind, SourceDocumentKind::text);
  EXPECT_FALSE(d->path);
  EXPECT_FALSE(d->bytes);
  EXPECT_EQ(d->documentNames, QStringList{QStringLiteral("one.txt")});

  // The fake source serves bytes by path. bad.pdf's empty bytes make its read fail, so of four
  // items three combine, and the combined name counts only those three.
  fakes.source->files.insert(QStringLiteral("/d/two.pdf"), "second");
  fakes.source->files.insert(QStringLiteral("/d/bad.pdf"), QByteArray());
  add({fileDoc(QStringLiteral("/d/two.pdf"), SourceDocumentKind::pdf), fileDoc(QStringLiteral("/d/bad.pdf"), SourceDocumentKind::pdf),
       textDoc(QStringLiteral("three.md"), QStringLiteral("third"))});
  d = combine();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, QStringLiteral("Batch (3 files)"));
  EXPECT_EQ(d->text, QStringLiteral("## one.txt\n\nfirst\n\n---\n\n## two.pdf\n\nsecond\n\n---\n\n## three.md\n\nthird"));
  EXPECT_EQ(d->documentNames, (QStringList{"one.txt", "two.pdf", "three.md"}));
  // bad.pdf is the third item (index 2), after one.txt and two.pdf, and its message states the
  // file is empty.
  EXPECT_EQ(item(2).errorMessage, QStringLiteral("Could not read bad.pdf: the file is empty."));
}

// Combining with no items returns nothing and sets no message. When items exist but all fail, it
// returns nothing with a batch-level message, and removing the failed item clears that message.
TEST_F(BatchNotifierTest, OnlyFailedItemsCombineToNothingWithAMessage) {
  EXPECT_FALSE(combine());
  EXPECT_FALSE(batch.value().errorMessage);  // an empty batch leaves no message
  // /missing.pdf has no entry in the fake source, so reading it fails.
  add({fileDoc(QStringLiteral("/missing.pdf"), SourceDocumentKind::pdf)});
  EXPECT_FALSE(combine());
  EXPECT_EQ(batch.value().errorMessage, QStringLiteral("No documents could be extracted."));
  batch.removeFile(0);
  EXPECT_FALSE(batch.value().errorMessage);
}

// The user config turns on wrapping, chunking, pseudonyms, deep scan and a custom rule whose
// pattern "(" is invalid. Extraction still calls the engine with scrubbing, deep scan, chunking
// and wrapping off and with no custom regex, so only plain text comes back. The file is read
// through the source at its turn, and the ready item holds text only.
TEST_F(BatchNotifierTest, ExtractionRunsTheEngineWithScanningChunkingAndWrapperOff) {
  fakes.config = SanitizeConfig{}.copyWith(
      {.wrapXml = true, .customRules = QList<CustomPiiRule>{CustomPiiRule{.id = "1", .name = "bad", .pattern = "(", .enabled = true}},
       .autoChunk = true, .pseudonymize = true, .deepScan = true});
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "docx text");
  add({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx)});
  ASSERT_EQ(fakes.sanitizer->bytesCalls.size(), 1u);
  const SanitizeConfig& used = fakes.sanitizer->bytesCalls.front().config;
  EXPECT_FALSE(used.scrubPii);
  EXPECT_FALSE(used.deepScan);
  EXPECT_FALSE(used.autoChunk);
  EXPECT_FALSE(used.wrapXml);
  EXPECT_FALSE(used.customPiiRegex());
  ASSERT_EQ(fakes.source->readCalls.size(), 1u);
  EXPECT_EQ(fakes.source->readCalls.front().path, QStringLiteral("/d/a.docx"));  // bytes read only at its turn
  EXPECT_EQ(item(0).status, BatchItemStatus::ready);
  EXPECT_EQ(item(0).extractedText, QStringLiteral("docx text"));
  EXPECT_FALSE(item(0).document.bytes);
  EXPECT_FALSE(item(0).statusMessage);
}

// One row per road through the extraction of a single document.
TEST(BatchExtractionTest, EachRoadEndsInItsTextOrMessage) {
  using Kind = SourceDocumentKind;
  // Each lambda is one engine answer: a scanned PDF needing OCR, a parse failure, text judged as
  // garbage, text too short to pass, and a success that carries only markdown.
  auto scanned = [](const QByteArray&) -> SanitizeResult { return SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr); };
  auto parseFail = [](const QByteArray&) -> SanitizeResult { return SanitizeFailure::of(SanitizeErrorCode::parseFailed); };
  auto garbage = [](const QByteArray&) -> SanitizeResult {
    SanitizeSuccess s;
    // Three replacement characters among 13, so the text counts as garbage and a PDF goes on to
    // recognition.
    s.sourceText = QStringLiteral("ab\uFFFD\uFFFD\uFFFDxxxxxxxx");
    return s;
  };
  auto shortText = [](const QByteArray&) -> SanitizeResult {
    SanitizeSuccess s;
    // Four visible characters count as garbage. A PDF still keeps this text when recognition finds
    // nothing, and a docx never tries recognition.
    s.sourceText = QStringLiteral("abcd");
    return s;
  };
  auto markdownOnly = [](const QByteArray&) -> SanitizeResult {
    SanitizeSuccess s;
    s.markdown = QStringLiteral("from markdown");
    return s;
  };
  const struct {
    const char* name;
    SourceDocument doc;
    bool stub;
    std::function<SanitizeResult(const QByteArray&)> engine;
    // A blank recognition answer such as " \n" counts as nothing found. A recognised text is kept
    // exactly as returned, including its spaces.
    QString ocr;
    BatchItemStatus status;
    QString textOrError;
  } cases[] = {
      {"image, recognised", fileDoc("/i/scan.png", Kind::image), false, echo, "  seen  ", BatchItemStatus::ready, "  seen  "},
      {"image, nothing", fileDoc("/i/scan.png", Kind::image), false, echo, " \n", BatchItemStatus::failed,
       "On-device OCR could not find readable text in scan.png."},
      {"stub, docx", fileDoc("/d/a.docx", Kind::docx), true, echo, "x", BatchItemStatus::failed,
       "a.docx is a docx file. Real parsing needs the native engine, which is not bundled in this build."},
      {"stub, pdf recognised", fileDoc("/d/a.pdf", Kind::pdf), true, echo, "ocr", BatchItemStatus::ready, "ocr"},
      {"stub, pdf nothing", fileDoc("/d/a.pdf", Kind::pdf), true, echo, "", BatchItemStatus::failed,
       "a.pdf is a pdf file. Real parsing needs the native engine, which is not bundled in this build."},
      {"unreadable", fileDoc("/gone.csv", Kind::csv), false, echo, "", BatchItemStatus::failed, "Could not read gone.csv: the file no longer exists."},
      {"no bytes, no path", SourceDocument{"x.csv", Kind::csv, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, false,
       echo, "", BatchItemStatus::failed, "x.csv has no readable bytes or file path."},
      {"scanned, recognised", fileDoc("/d/s.pdf", Kind::pdf), false, scanned, "scan text", BatchItemStatus::ready, "scan text"},
      {"scanned, nothing", fileDoc("/d/s.pdf", Kind::pdf), false, scanned, "", BatchItemStatus::failed,
       fixedMessage(SanitizeErrorCode::scannedPdfNeedsOcr)},
      {"pdf garbage, recognised", fileDoc("/d/g.pdf", Kind::pdf), false, garbage, "clean", BatchItemStatus::ready, "clean"},
      {"pdf short text, nothing recognised", fileDoc("/d/g.pdf", Kind::pdf), false, shortText, "", BatchItemStatus::ready, "abcd"},
      {"docx short text, no recognition", fileDoc("/d/g.docx", Kind::docx), false, shortText, "never", BatchItemStatus::ready, "abcd"},
      {"pdf parse failure, recognised", fileDoc("/d/p.pdf", Kind::pdf), false, parseFail, "rescued", BatchItemStatus::ready, "rescued"},
      {"docx parse failure, named", fileDoc("/d/p.docx", Kind::docx), false, parseFail, "never", BatchItemStatus::failed,
       QStringLiteral("Could not read p.docx: the file is damaged, or not the kind of document its name says.")},
      {"markdown when no source text", fileDoc("/d/m.html", Kind::html), false, markdownOnly, "", BatchItemStatus::ready, "from markdown"},
  };
  for (const auto& c : cases) {
    // Fresh fakes and a fresh notifier for every row, so recorded calls and batch state never
    // carry over to the next row.
    testing::FakeSeams fakes = testing::batchFakes();
    fakes.sanitizer->stub = c.stub;
    testing::engineAnswers(*fakes.sanitizer, c.engine);
    testing::recognizes(*fakes.recognizer, c.ocr);
    // Only /gone.csv is left out of the fake source, so its read fails as a vanished file. The
    // pathless row never reaches the source at all.
    if (c.doc.path && *c.doc.path != QStringLiteral("/gone.csv")) fakes.source->files.insert(*c.doc.path, "file");
    BatchNotifier batch(fakes.seams());
    ASSERT_TRUE(waitFor(batch.addFiles({c.doc}))) << c.name;
    const BatchItem& item = batch.value().items.first();
    EXPECT_EQ(item.status, c.status) << c.name;
    if (c.status == BatchItemStatus::ready) EXPECT_EQ(item.extractedText, c.textOrError) << c.name;
    else EXPECT_EQ(item.errorMessage, c.textOrError) << c.name;
    // Recognition goes by path when there is one, in the chosen languages.
    for (const auto& call : fakes.recognizer->calls) {
      EXPECT_FALSE(call.path.isEmpty()) << c.name;
      EXPECT_EQ(call.languages, fakes.ocrLanguages) << c.name;
    }
  }
}

// With no path, recognition is given the document's own bytes, plus a PDF flag taken from its
// kind.
TEST_F(BatchNotifierTest, RecognitionWithoutAPathUsesTheBytesAndTheirKind) {
  SourceDocument scan{QStringLiteral("s.pdf"), SourceDocumentKind::pdf, std::nullopt, QByteArray("PDFBYTES"), std::nullopt, std::nullopt};
  testing::engineAnswers(*fakes.sanitizer, [](const QByteArray&) -> SanitizeResult {
    return SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr);
  });
  testing::recognizes(*fakes.recognizer, QStringLiteral("text"));
  add({scan});
  ASSERT_EQ(fakes.recognizer->calls.size(), 1u);
  EXPECT_TRUE(fakes.recognizer->calls.front().path.isEmpty());
  EXPECT_EQ(fakes.recognizer->calls.front().bytes, QByteArray("PDFBYTES"));
  EXPECT_TRUE(fakes.recognizer->calls.front().isPdf);
  EXPECT_EQ(item(0).extractedText, QStringLiteral("text"));
  EXPECT_FALSE(item(0).document.bytes);  // a ready item keeps only its text
}

// The engine's exception becomes that item's message, "Failed to extract <name>: <what()>". The
// queue moves on to t.txt and stops processing, and combining then uses the single ready item's
// name.
TEST_F(BatchNotifierTest, AnExceptionFailsThatItemAndTheBatchGoesOn) {
  fakes.sanitizer->bytesCalls.respond = [](const auto&) -> SanitizeResult { throw std::runtime_error("worker died"); };
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "a");
  add({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx), textDoc(QStringLiteral("t.txt"), QStringLiteral("t"))});
  EXPECT_EQ(item(0).status, BatchItemStatus::failed);
  EXPECT_EQ(item(0).errorMessage, QStringLiteral("Failed to extract a.docx: worker died"));
  EXPECT_FALSE(batch.value().processing());
  std::optional<SourceDocument> d = combine();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, QStringLiteral("t.txt"));
}

// Text documents need no extraction: each is ready on adding, and the engine is never called.
TEST_F(BatchNotifierTest, TextArrivesReadyWithoutTheRunner) {
  add({textDoc(QStringLiteral("t.txt"), QStringLiteral("hello"))});
  EXPECT_EQ(item(0).status, BatchItemStatus::ready);
  EXPECT_TRUE(fakes.sanitizer->bytesCalls.empty());
}

TEST_F(BatchNotifierTest, RemovingTheItemBeingExtractedDropsItsResult) {
  // With no respond hook, each engine call stays pending until the test finishes its answer, which
  // holds a.docx in extraction.
  fakes.sanitizer->bytesCalls.respond = nullptr;
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "a");
  fakes.source->files.insert(QStringLiteral("/d/b.docx"), "b");
  QFuture<void> run = batch.addFiles({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx),
                                      fileDoc(QStringLiteral("/d/b.docx"), SourceDocumentKind::docx)});
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 1; }));
  EXPECT_EQ(item(0).status, BatchItemStatus::extracting);
  EXPECT_EQ(item(0).statusMessage, QStringLiteral("Preparing document\u2026"));
  EXPECT_EQ(item(1).statusMessage, QStringLiteral("Queued"));
  EXPECT_TRUE(batch.value().processing());

  // Removes the item under extraction. Its later answer "A" is dropped, and b.docx moves to index
  // 0.
  batch.removeFile(0);
  // Added while running: the running loop picks it up, no second runner.
  QFuture<void> second = batch.addFiles({textDoc(QStringLiteral("c.txt"), QStringLiteral("c"))});
  // Finishing the first answer lets the loop start b.docx as the second engine call. c.txt was
  // ready on adding, so two items remain.
  fakes.sanitizer->bytesCalls.front().answer.finish(echo("A"));
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 2; }));
  EXPECT_EQ(batch.value().items.size(), 2);
  EXPECT_EQ(item(0).document.name, QStringLiteral("b.docx"));
  EXPECT_EQ(item(0).status, BatchItemStatus::extracting);
  fakes.sanitizer->bytesCalls.back().answer.finish(echo("B"));
  // Both futures finish once the single running loop has drained the queue.
  ASSERT_TRUE(waitFor(run));
  ASSERT_TRUE(waitFor(second));
  EXPECT_EQ(item(0).extractedText, QStringLiteral("B"));
}

TEST_F(BatchNotifierTest, ResetDuringExtractionLeavesTheNewBatchAlone) {
  fakes.sanitizer->bytesCalls.respond = nullptr;
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "a");
  QFuture<void> run = batch.addFiles({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx)});
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 1; }));
  // Resetting while a.docx is extracting: its late answer must not land in the new batch.
  batch.reset();
  // The new item is ready at once; its addFiles waits for the running loop.
  QFuture<void> added = batch.addFiles({textDoc(QStringLiteral("n.txt"), QStringLiteral("n"))});
  EXPECT_FALSE(added.isFinished());
  fakes.sanitizer->bytesCalls.front().answer.finish(echo("A"));
  ASSERT_TRUE(waitFor(run));
  ASSERT_TRUE(waitFor(added));
  // The stale "A" result is discarded, so only n.txt remains.
  ASSERT_EQ(batch.value().items.size(), 1);
  EXPECT_EQ(item(0).document.name, QStringLiteral("n.txt"));
}

// Whoever waits for the running queue is told when it has run: a combine
// asked for while a file is being extracted is still answered after a drop
// joins the queue, and the drop too. One shared future would not do it:
// Qt 6.4 keeps one continuation per future, and the drop's would replace
// the combine's, cancelling it and leaving "Combine" waiting for ever.
TEST_F(BatchNotifierTest, EveryoneWaitingForTheRunningQueueIsAnswered) {
  fakes.sanitizer->bytesCalls.respond = nullptr;  // the engine answers when the test says
  fakes.source->files.insert(QStringLiteral("/d/a.pdf"), "alpha");
  // shared maps a dropped path to the document the source returns for it.
  fakes.source->shared.insert(QStringLiteral("/b.txt"), textDoc(QStringLiteral("b.txt"), QStringLiteral("beta")));
  const QFuture<void> added = batch.addFiles({fileDoc(QStringLiteral("/d/a.pdf"), SourceDocumentKind::pdf)});
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 1; }));
  const QFuture<std::optional<SourceDocument>> combined = batch.extractAndCombine();
  // The combine and the drop are both requested while a.pdf is still extracting. The drop adds
  // b.txt as a second item at once.
  const QFuture<void> dropped = batch.addDroppedPaths({QStringLiteral("/b.txt")});
  ASSERT_TRUE(testing::waitUntil([&] { return batch.value().items.size() == 2; }));
  // Flushes pending events, so a combine that had finished too early would show as finished here.
  testing::drainEvents();
  EXPECT_FALSE(combined.isFinished()) << "the combine waits for the file being extracted";

  fakes.sanitizer->bytesCalls.front().answer.finish(echo("alpha"));
  // QFuture<void>(combined) views the typed future as void so all three waiters fit one list, and
  // none of them may end cancelled.
  for (const QFuture<void>& waiter : {added, dropped, QFuture<void>(combined)}) {
    ASSERT_TRUE(waitFor(waiter));
    EXPECT_FALSE(waiter.isCanceled());
  }
  ASSERT_EQ(combined.resultCount(), 1);
  ASSERT_TRUE(combined.result());
  // The combine includes both items in queue order: a.pdf from the engine's echo and b.txt from
  // the drop.
  EXPECT_EQ(combined.result()->text, QStringLiteral("## a.pdf\n\nalpha\n\n---\n\n## b.txt\n\nbeta"));
}

// An unreadable dropped file stays in the list, failed with its reason,
// instead of disappearing without a word.
TEST_F(BatchNotifierTest, DroppedPathsAreReadInOrderAndUnreadableOnesFailWithTheirReason) {
  fakes.source->shared.insert(QStringLiteral("/a.txt"), textDoc(QStringLiteral("a.txt"), QStringLiteral("A")));
  fakes.source->shared.insert(QStringLiteral("/c.txt"), textDoc(QStringLiteral("c.txt"), QStringLiteral("C")));
  // Paths are read in the order given. /b.txt has no entry in shared, so it fails as vanished
  // while a and c become ready.
  ASSERT_TRUE(waitFor(batch.addDroppedPaths({QStringLiteral("/a.txt"), QStringLiteral("/b.txt"), QStringLiteral("/c.txt")})));
  ASSERT_EQ(batch.value().items.size(), 3);
  EXPECT_EQ(item(1).document.name, QStringLiteral("b.txt"));
  EXPECT_EQ(item(1).status, BatchItemStatus::failed);
  EXPECT_EQ(item(1).errorMessage, QStringLiteral("Could not read b.txt: the file no longer exists."));
  EXPECT_EQ(item(1).document.kind, SourceDocumentKind::unknown) << "a name is only a claim";
  EXPECT_EQ(item(2).document.name, QStringLiteral("c.txt"));
  EXPECT_EQ(item(2).status, BatchItemStatus::ready);
  EXPECT_TRUE(fakes.sanitizer->bytesCalls.empty()) << "a failed read never reaches the engine";
}

// The pick returns one result per file. A failed read still becomes an item, named after the last
// path segment and keeping its path, and it fails with the vanish message.
TEST_F(BatchNotifierTest, APickedFileThatCannotBeReadStaysUnderItsOwnNameAndReason) {
  const QString gone = QStringLiteral("/picked/gone.pdf");
  fakes.source->pickCalls.respond = [&](const auto&) {
    return ServiceResult<QList<PickedFile>>::done(
        {{QStringLiteral("/picked/a.txt"), ServiceResult<SourceDocument>::done(textDoc(QStringLiteral("a.txt"), "A"))},
         {gone, ServiceResult<SourceDocument>::failed(testing::FakeDocumentSource::vanished(gone))}});
  };
  ASSERT_TRUE(waitFor(batch.pickFiles()));
  ASSERT_EQ(batch.value().items.size(), 2);
  EXPECT_EQ(item(0).status, BatchItemStatus::ready);
  EXPECT_EQ(item(1).document.name, QStringLiteral("gone.pdf"));
  EXPECT_EQ(item(1).document.path, gone);
  EXPECT_EQ(item(1).status, BatchItemStatus::failed);
  EXPECT_EQ(item(1).errorMessage, QStringLiteral("Could not read gone.pdf: the file no longer exists."));

  // A cancelled pick adds nothing.
  fakes.source->pickCalls.respond = [](const auto&) { return ServiceResult<QList<PickedFile>>::cancelled(); };
  ASSERT_TRUE(waitFor(batch.pickFiles()));
  EXPECT_EQ(batch.value().items.size(), 2);
}

}  // namespace
}  // namespace pellorin
