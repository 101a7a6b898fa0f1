// The inspector screen offscreen, with a fake engine, recognizer and host.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

#include "core/providers/app_providers.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/inspector/preview_excerpt.h"
#include "core/screens/inspector/token_metrics.h"
#include "features/inspector/findings_model.h"
#include "features/inspector/findings_sheets.h"
#include "features/inspector/inspector_screen.h"
#include "kit/views/markdown_view.h"
#include "kit/views/snack_bar.h"
#include "features/inspector/options_cards.h"
#include "features/inspector/preview_views.h"
#include "features/inspector/state_bodies.h"
#include "features/inspector/success_body.h"
#include "features/inspector/unread_pages_notice.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "shell/default_inspector_host.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "support/test_files.h"

namespace pellorin {
namespace {

using testing::FakeSanitizer;
using testing::FakeRecognizer;
using testing::settle;
using testing::successWith;

// Stands in for the host: each action a click reaches appends its name to calls, so a test checks
// which action ran and in what order. Actions that take a result also keep that result in
// lastSuccess. Route opening appends the route path itself, such as "/settings".
class FakeHost final : public InspectorHost {
 public:
  // Names of the host calls in the order they arrived; tests clear it before a check that must see
  // one call alone.
  QStringList calls;
  // The text of the last copyText call, as a QString; part and source copies land here, not in
  // lastSuccess.
  QString clipboard;
  // The result handed to the last result action, so a test can check which markdown and config an
  // export or copy was given.
  std::optional<InspectorSuccess> lastSuccess;

  void openFile(QWidget*) override { calls << QStringLiteral("openFile"); }
  void openBatch(QWidget*) override { calls << QStringLiteral("openBatch"); }
  void copyResult(QWidget*, const InspectorSuccess& s) override { record("copyResult", s); }
  void saveResultMarkdown(QWidget*, const InspectorSuccess& s) override { record("save", s); }
  void shareResultMarkdown(QWidget*, const InspectorSuccess& s) override { record("share", s); }
  void exportNotebooklm(QWidget*, const InspectorSuccess& s) override { record("notebook", s); }
  void openAuditReport(QWidget*, const InspectorSuccess& s) override { record("audit", s); }
  // The one host call that picks its recorded name from an argument: AiApp::claude records
  // "claude", any other app records "chatgpt".
  void openInAiApp(QWidget*, const InspectorSuccess& s, AiApp app) override {
    record(app == AiApp::claude ? "claude" : "chatgpt", s);
  }
  void openRoute(QWidget*, const QString& path) override { calls << path; }
  void copyText(const DocumentText& text) override { clipboard = text.toString(); }

 private:
  // Shared by the result actions: records the name first, then replaces lastSuccess, so after any
  // such action both fields describe the same call.
  void record(const char* what, const InspectorSuccess& s) {
    calls << QString::fromLatin1(what);
    lastSuccess = s;
  }
};

// Builds an in-memory text document for processDocumentFromSource. The path is "/in/" plus the
// name, the byte payload is left empty and the text travels as a string, so no file is read.
SourceDocument textDoc(const QString& name, const QString& text) {
  return {name, SourceDocumentKind::text, QStringLiteral("/in/") + name, QByteArray(), text, std::nullopt};
}

// Wraps successWith with fixed figures that the metrics tests check. 120 tokens growing to 150 is
// a rise of 30 on 120, which is the "+25%" the badge and document line show. The redaction count
// follows the findings list, so a default call reports 0 redactions.
SanitizeSuccess resultWith(QString markdown, QList<RedactionFinding> findings = {}) {
  SanitizeSuccess s = successWith(std::move(markdown));
  s.originalTokens = 120;
  s.sanitizedTokens = 150;
  s.redactions = findings.size();
  s.executionMs = 7;
  s.findings = std::move(findings);
  return s;
}

// Returns the first child of that name that is visible in root's window, or nullptr if none is.
// The wide and narrow result layouts hold controls under the same names, so a plain findChild
// could return the hidden copy.
template <typename T>
T* visibleChild(QWidget* root, const QString& name) {
  for (T* w : root->findChildren<T*>(name))
    if (w->isVisibleTo(root->window())) return w;
  return nullptr;
}

class InspectorScreenTest : public ::testing::Test {
 protected:
  // Each test gets a fresh scope, fakes and a shown screen at 1280 x 840. That size is at or above
  // the 1000 px wide threshold, so results come up in the wide layout unless a test resizes.
  InspectorScreenTest() {
    // The fakes are put into the scope before the screen is constructed, so the screen is built
    // with them already in place.
    scope.read(documentSanitizerProvider).sanitizer = engine;
    scope.read(textRecognizerProvider).recognizer = recognizer;
    screen = std::make_unique<InspectorScreen>(scope, host);
    screen->resize(1280, 840);
    screen->show();
  }

  // The screen's notifier drives the state: processDocument, reset and reprocessCurrentDocument
  // are called on it directly, and value() is read to wait for an outcome.
  InspectorNotifier& inspector() { return screen->notifier(); }
  // The stacked widget's current page is how tests tell idle, loading, success and error apart, by
  // object name.
  QWidget* currentBody() { return screen->findChild<QStackedWidget*>(QStringLiteral("inspectorBodies"))->currentWidget(); }
  QString title() { return screen->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(); }
  // isVisible rather than isVisibleTo, so this is false both when the button is hidden and when
  // the whole app bar is folded away.
  bool backShown() { return screen->findChild<QToolButton*>(QStringLiteral("appBarBack"))->isVisible(); }

  // A real file to drop: dropped files are read by the document intake.
  QString file(const QString& name, const QByteArray& content) {
    // Writes the content to a path inside the temporary directory, which is removed with the
    // fixture.
    const QString path = files.filePath(name);
    testing::put(path, content);
    return path;
  }

  // Runs the sample to `result` and waits until its page shows it, text
  // panes included (they are filled once the page has been painted).
  void runSample(SanitizeSuccess result) {
    // Read before the result is moved into finish; an empty markdown leaves the pane empty for
    // good, so the second wait must not expect text.
    const bool hasText = !result.markdown.isEmpty();
    inspector().processDocument();
    // Each run adds one entry to textCalls; answering the newest one completes the run just
    // started.
    engine->textCalls.back().answer.finish(std::move(result));
    ASSERT_TRUE(settle([&] { return inspector().value().isSuccess(); }));
    // Success alone is not enough: the panes fill after painting, and callers read pane text or
    // part labels right after this returns.
    ASSERT_TRUE(settle([&] {
      auto* pane = visibleChild<MarkdownView>(screen->successBody(), QStringLiteral("markdownPane"));
      return !hasText || (pane != nullptr && !pane->document()->isEmpty());
    }));
  }

  // The error page of a file that another try cannot mend: no Retry, and
  // "Open another file" once, as its main answer.
  void expectNoRetryAndOneOpenAnother() {
    // Retry must be absent, not merely disabled: visibleChild returns nullptr for a hidden button.
    EXPECT_EQ(visibleChild<QPushButton>(screen.get(), QStringLiteral("retryButton")), nullptr);
    // Counts visible buttons by their label, so a second "Open another file" anywhere on the page,
    // main or secondary, fails the check.
    int offers = 0;
    for (QPushButton* b : screen->findChildren<QPushButton*>()) {
      if (b->isVisibleTo(screen.get()) && b->text() == QStringLiteral("Open another file")) ++offers;
    }
    EXPECT_EQ(offers, 1);
    EXPECT_NE(visibleChild<QPushButton>(screen.get(), QStringLiteral("errorOpenAnotherFileMain")), nullptr);
  }

  // Shared pointers, so the scope holds the same fakes the tests read: textCalls, documentCalls
  // and recognizer calls record every request and hold its pending answer.
  std::shared_ptr<FakeSanitizer> engine = std::make_shared<FakeSanitizer>();
  std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
  QTemporaryDir files;
  testing::FakePlatform platform;
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
  // Declared after the fakes and host, and the screen last: members are destroyed in reverse
  // order, so the screen goes before the scope and host it was built from.
  ProviderScope scope;
  std::unique_ptr<InspectorScreen> screen;
};

// Walks idle, loading, success, error and back to idle, checking which body is current, the title,
// and whether the app bar and its Back button show at each step.
TEST_F(InspectorScreenTest, BodiesTitleAndBackFollowTheState) {
  EXPECT_EQ(currentBody()->objectName(), QStringLiteral("idleBody"));
  EXPECT_FALSE(backShown());
  EXPECT_EQ(title(), QStringLiteral("Pellorin"));

  // The sample button starts a run at once; the body switches to loading before the engine has
  // answered.
  screen->findChild<QPushButton*>(QStringLiteral("sanitizeSampleButton"))->click();
  EXPECT_EQ(currentBody()->objectName(), QStringLiteral("loadingBody"));
  EXPECT_TRUE(backShown());
  // Answering the pending text call ends the sample run with a success.
  engine->textCalls.back().answer.finish(resultWith(QStringLiteral("# Clean")));
  ASSERT_TRUE(settle([&] { return currentBody()->objectName() == QStringLiteral("successBody"); }));
  // The title shows a document name only when there is one; the sample has none, so the app name
  // stays.
  EXPECT_EQ(title(), QStringLiteral("Pellorin")) << "the sample has no document name";
  // The wide result's toolbar leads back and names the document: the bar
  // repeats neither.
  EXPECT_FALSE(backShown());
  EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("appBarTitle"))->isVisible());
  EXPECT_TRUE(visibleChild<QToolButton>(screen.get(), QStringLiteral("toolbarBack")) != nullptr);
  // Nor the settings button: the bar folds away instead of holding it alone,
  // and the toolbar ends with it.
  EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("inspectorAppBar"))->isVisible());
  auto* settings = visibleChild<QToolButton>(screen.get(), QStringLiteral("toolbarSettings"));
  ASSERT_NE(settings, nullptr);
  settings->click();
  EXPECT_EQ(host->calls.last(), QStringLiteral("/settings"));
  // At the default window size the copy action is in view without scrolling.
  auto* copy = visibleChild<QPushButton>(screen.get(), QStringLiteral("copySanitizedMarkdown"));
  ASSERT_NE(copy, nullptr);
  // The copy button's bottom edge, mapped into screen coordinates, must lie within the 840 px
  // height set in the fixture.
  EXPECT_LE(copy->mapTo(screen.get(), QPoint(0, copy->height())).y(), screen->height());

  // A drop goes through the document intake, which reads the file from disk. The sample's call is
  // the first text call, so this run makes two.
  screen->onFilesDropped({file(QStringLiteral("memo.txt"), "hello")});
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 2; }));
  EXPECT_EQ(title(), QStringLiteral("memo.txt"));
  // parseFailed is one of the codes the retry table below lists as not retryable; the message
  // names the file and gives the reason.
  engine->textCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::parseFailed));
  ASSERT_TRUE(settle([&] { return currentBody()->objectName() == QStringLiteral("errorBody"); }));
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("errorMessage"))->text(),
            QStringLiteral("Could not read memo.txt: the file is damaged, or not the kind of document its name says."));
  // On the error page the app bar is back, unlike the wide result, because the error body has no
  // toolbar of its own.
  EXPECT_TRUE(backShown());

  EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("inspectorAppBar"))->isVisible());
  // Back from an error resets to the idle body and hides Back again.
  screen->findChild<QToolButton*>(QStringLiteral("appBarBack"))->click();
  EXPECT_EQ(currentBody()->objectName(), QStringLiteral("idleBody"));
  EXPECT_FALSE(backShown());
}

// A drop of several files reads only the first; a drop while a run is pending does nothing.
TEST_F(InspectorScreenTest, DropsRunTheFirstFileOnlyAndNeverWhileParsing) {
  const QString a = file(QStringLiteral("a.txt"), "first");
  const QString b = file(QStringLiteral("b.txt"), "second");
  // c.txt is never written to disk, yet it still counts among the "2 other files", because it is
  // never read.
  screen->onFilesDropped({a, b, files.filePath("c.txt")});
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  EXPECT_EQ(engine->textCalls[0].text, QStringLiteral("first"));
  EXPECT_TRUE(inspector().value().isParsing());
  // The snack bar counts the unread files (here b.txt and c.txt) and points to the batch route
  // instead.
  EXPECT_EQ(SnackBar::current(screen.get()),
            QStringLiteral("Opened a.txt only; 2 other files were not read. To sanitize several files together, "
                           "use Batch Sanitize (Ctrl+B)."));
  // b.txt exists and is readable, so only the parsing state can explain why no second text call
  // appears.
  screen->onFilesDropped({b});
  testing::drainEvents();
  // drainEvents runs the queue once rather than waiting for a condition, so it confirms that
  // nothing was started rather than waiting for something to start.
  EXPECT_EQ(engine->textCalls.size(), 1u) << "a drop while the spinner shows is ignored";
}

// A file that cannot be read is never dropped in silence: the error body
// names it and says why, and Retry reads it again.
TEST_F(InspectorScreenTest, AnUnreadableDropShowsWhyAndRetryReadsItAgain) {
  // The path is built but not written, so the intake finds no file.
  const QString path = files.filePath("notes.txt");
  screen->onFilesDropped({path});
  ASSERT_TRUE(settle([&] { return inspector().value().isError(); }));
  EXPECT_EQ(currentBody()->objectName(), QStringLiteral("errorBody"));
  EXPECT_EQ(title(), QStringLiteral("notes.txt"));
  auto* message = visibleChild<QLabel>(screen.get(), QStringLiteral("errorMessage"));
  ASSERT_TRUE(message);
  // The file never reached the engine, which is why the retry below must produce the first text
  // call, not the second.
  EXPECT_EQ(message->text(), QStringLiteral("Could not read notes.txt: the file no longer exists."));

  // The file is written only now, so the retry must read the disk again rather than reuse what the
  // failed drop saw.
  testing::put(path, "now here");
  auto* retry = visibleChild<QPushButton>(screen.get(), QStringLiteral("retryButton"));
  ASSERT_TRUE(retry);
  retry->click();
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  EXPECT_EQ(engine->textCalls[0].text, QStringLiteral("now here"));
}

// A dropped file whose content is not what its name claims ends in the
// error body with the file's name and the reason, and nothing of it reaches
// the engine; a document the engine refuses as too complex is named too,
// and is not handed to text recognition instead.
TEST_F(InspectorScreenTest, ACorruptOrTooComplexFileSaysWhyNamingIt) {
  // A deterministic run of 3 KiB of bytes, used both as the body of a .pdf and of a .txt.
  QByteArray noise(3 * 1024, '\0');
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
  struct Row {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  // Each row pairs a file name with content that does not match it and the exact message expected.
  // All three are refused by the intake before any engine call.
  const Row rows[] = {
      {"broken.pdf", noise, "Could not read broken.pdf: the name says PDF, but the content is not a PDF document."},
      {"fake.docx", "Minutes of the meeting.\n",
       "Could not read fake.docx: the name says DOCX, but the content is not a DOCX document (a ZIP package)."},
      {"dump.txt", noise, "Could not read dump.txt: the content is not text: it holds binary data."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->onFilesDropped({file(QLatin1String(row.name), row.bytes)});
    // Each drop replaces the previous error state, so each row waits for its own error.
    ASSERT_TRUE(settle([&] { return inspector().value().isError(); }));
    auto* message = visibleChild<QLabel>(screen.get(), QStringLiteral("errorMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QLatin1String(row.message));
    // A mismatch between name and content fails the same way each time, so none of these rows
    // offers Retry.
    expectNoRetryAndOneOpenAnother();
  }
  // Neither the document nor the text path of the engine was called for any row.
  EXPECT_TRUE(engine->documentCalls.empty());
  EXPECT_TRUE(engine->textCalls.empty());

  // A PDF the engine cannot parse (damaged) is named, and reading it again
  // would fail the same way.
  screen->onFilesDropped({file(QStringLiteral("damaged.pdf"), "%PDF-1.7\n1 0 obj << /Type /Cat")});
  // A file whose first bytes look like a PDF passes the intake and goes to the engine's document
  // path, not its text path.
  ASSERT_TRUE(settle([&] { return engine->documentCalls.size() == 1; }));
  engine->documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::parseFailed));
  ASSERT_TRUE(settle([&] { return inspector().value().isError(); }));
  EXPECT_EQ(visibleChild<QLabel>(screen.get(), QStringLiteral("errorMessage"))->text(),
            QStringLiteral("Could not read damaged.pdf: the file is damaged, or not the kind of document its name says."));
  expectNoRetryAndOneOpenAnother();
  // Cleared so the next file's wait for exactly one document call sees only its own.
  engine->documentCalls.clear();

  screen->onFilesDropped({file(QStringLiteral("hostile.pdf"), "%PDF-1.7\n1 0 obj << >> endobj\n")});
  ASSERT_TRUE(settle([&] { return engine->documentCalls.size() == 1; }));
  EXPECT_EQ(engine->documentCalls.back().document.kind, SourceDocumentKind::pdf);
  // The failure carries its own message, but the page does not show it: the expected text is built
  // from the file name and the code alone.
  engine->documentCalls.back().answer.finish(
      SanitizeFailure{SanitizeErrorCode::documentTooComplex, QStringLiteral("fixed message of the bridge")});
  ASSERT_TRUE(settle([&] { return inspector().value().isError(); }));
  EXPECT_EQ(visibleChild<QLabel>(screen.get(), QStringLiteral("errorMessage"))->text(),
            QStringLiteral("hostile.pdf is too complex to read safely."));
  // A too-complex PDF is not a scanned one, so it must not fall back to recognition.
  EXPECT_TRUE(recognizer->calls.empty());
}

// Arriving at the home page, the first Tab goes to "Open File", then to the
// sample and batch buttons; the same after Back from a result.
// A document without text (an empty .txt, blank lines alone) says so in
// both panes instead of leaving them blank.
TEST_F(InspectorScreenTest, ADocumentWithoutTextSaysSoInBothPanes) {
  // Two contents with no text: a zero-byte file and one of only newlines and spaces. The engine is
  // answered with empty markdown in both cases.
  for (const QByteArray& content : {QByteArray(), QByteArray("\n\n  \n")}) {
    SCOPED_TRACE(content.size());
    screen->onFilesDropped({file(QStringLiteral("empty.txt"), content)});
    ASSERT_TRUE(settle([&] { return !engine->textCalls.empty(); }));
    engine->textCalls.back().answer.finish(resultWith(QString()));
    ASSERT_TRUE(settle([&] { return inspector().value().isSuccess(); }));
    // The condition never holds, so settle spends its whole wait; this gives the deferred pane
    // filling time to run before the panes are read.
    settle([] { return false; });
    auto* clean = visibleChild<QTextEdit>(screen->successBody(), QStringLiteral("markdownPane"));
    auto* raw = visibleChild<QPlainTextEdit>(screen->successBody(), QStringLiteral("codePane"));
    ASSERT_NE(clean, nullptr);
    ASSERT_NE(raw, nullptr);
    // Both panes are checked: the rich markdown view and the plain code view each set the same
    // placeholder text.
    for (const auto& [pane, shown] : {std::pair{QString(clean->placeholderText()), clean->document()->isEmpty()},
                                      std::pair{QString(raw->placeholderText()), raw->document()->isEmpty()}}) {
      EXPECT_EQ(pane, QStringLiteral("This document has no text."));
      EXPECT_TRUE(shown) << "an empty pane shows its placeholder";
    }
    // Cleared and reset so the next iteration waits for its own text call and starts again from
    // idle.
    engine->textCalls.clear();
    inspector().reset();
  }
}

// In a window shorter than the home page (a 1280 x 800 screen) the page
// scrolls; squeezed, the guarantee card's wrapped lines were drawn over
// one another and cut.
TEST_F(InspectorScreenTest, AShortWindowScrollsTheHomePageInsteadOfSqueezingIt) {
  // 840 is the fixture height; 560 and 420 are shorter than the home page, so the page must scroll
  // at those heights.
  for (const int height : {840, 560, 420}) {
    SCOPED_TRACE(height);
    screen->resize(1280, height);
    // Lets the resize be applied to the layout before the label sizes are read.
    QCoreApplication::processEvents();
    auto* card = visibleChild<QFrame>(screen.get(), QStringLiteral("privacyGuarantees"));
    ASSERT_NE(card, nullptr);
    for (QLabel* label : card->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(screen.get()) || !label->wordWrap() || label->text().isEmpty()) continue;
      // A label shorter than the height it needs for its width is being squeezed; an equal or
      // greater height means each wrapped line has room.
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
  }
}

// Covers the home page twice: as first shown, and after a result was shown and reset.
TEST_F(InspectorScreenTest, TheFirstTabOnTheHomePageGoesToOpenFile) {
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  // The expected order of focus after each Tab, by object name.
  const QStringList order{"openFileButton", "sanitizeSampleButton", "batchSanitizeButton"};
  for (const bool afterResult : {false, true}) {
    SCOPED_TRACE(afterResult ? "after a result" : "at start");
    if (afterResult) {
      runSample(resultWith(QStringLiteral("# Clean")));
      // Focus is moved onto a result control first, so the test shows that reset returns focus to
      // the idle body rather than leaving it on a hidden widget.
      screen->findChild<QPushButton*>(QStringLiteral("copySanitizedMarkdown"))->setFocus();
      inspector().reset();
      ASSERT_EQ(currentBody()->objectName(), QStringLiteral("idleBody"));
    }
    // The idle body itself holds the focus, so the first Tab moves to the first control in its
    // chain.
    EXPECT_EQ(QApplication::focusWidget(), currentBody());
    for (const QString& name : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
  }
}

// "Retry" only where running the same document again can end otherwise;
// a failure that repeats every time offers "Open another file" instead.
TEST_F(InspectorScreenTest, TheErrorPageOffersRetryOnlyWhereItCanSucceed) {
  using C = SanitizeErrorCode;
  // Each row is an error code and whether Retry should appear. The first four may end otherwise on
  // another run; the rest fail the same way each time.
  const std::pair<C, bool> rows[] = {
      {C::fileOpenFailed, true},     {C::outOfMemory, true},
      {C::invalidPiiRegex, true},    {C::unknown, true},            {C::encryptedPdf, false},
      {C::parseFailed, false},       {C::unsupportedFileType, false}, {C::documentTooComplex, false},
      {C::tokenizerVocabMissing, false},
  };
  const QString path = file(QStringLiteral("memo.txt"), "hello");
  for (const auto& [code, retries] : rows) {
    SCOPED_TRACE(toString(code).toStdString());
    // The same memo.txt is dropped for every row, so the count from before the drop tells this
    // row's call apart from earlier ones.
    const std::size_t runs = engine->textCalls.size();
    screen->onFilesDropped({path});
    ASSERT_TRUE(settle([&] { return engine->textCalls.size() == runs + 1; }));
    engine->textCalls.back().answer.finish(SanitizeFailure::of(code));
    ASSERT_TRUE(settle([&] { return currentBody()->objectName() == QStringLiteral("errorBody"); }));
    auto* retry = visibleChild<QPushButton>(screen.get(), QStringLiteral("retryButton"));
    // Exactly one of Retry and the main "Open another file" shows for each code, never both and
    // never neither.
    EXPECT_EQ(retry != nullptr, retries);
    auto* instead = visibleChild<QPushButton>(screen.get(), QStringLiteral("errorOpenAnotherFileMain"));
    EXPECT_EQ(instead != nullptr, !retries);
    // The main answer has the focus, for Enter.
    EXPECT_EQ(screen->focusWidget(), retries ? static_cast<QWidget*>(retry) : instead);
    // Only the non-retryable rows have the main open button; clicking it must reach the host's
    // openFile and nothing else.
    if (instead != nullptr) {
      host->calls.clear();
      instead->click();
      EXPECT_EQ(host->calls, QStringList{QStringLiteral("openFile")});
    }
    // Back to idle before the next row, so the next drop is not ignored as one made during a run.
    inspector().reset();
  }
  // Text from recognition (an image, a scanned PDF) is what another try or
  // other languages can find.
  EXPECT_TRUE(ErrorBody::retryCanSucceed(SanitizeFailure::of(C::parseFailed), true));
  EXPECT_TRUE(ErrorBody::retryCanSucceed(SanitizeFailure::of(C::scannedPdfNeedsOcr), false));
  EXPECT_FALSE(ErrorBody::retryCanSucceed(SanitizeFailure::of(C::encryptedPdf), true));
}

// "Open another file" keeps what is on screen until a file is chosen: a
// dialog the user cancels leaves the result (or the error) as it was, and
// only a chosen file replaces it. Through the program's own host and the
// fake open dialog.
TEST_F(InspectorScreenTest, ACancelledOpenKeepsWhatIsOnScreen) {
  // Rebuilds the screen with the program's DefaultInspectorHost, so "Open another file" reaches
  // the fake platform's open dialog instead of FakeHost.
  screen = std::make_unique<InspectorScreen>(scope, std::make_shared<DefaultInspectorHost>(inspector()));
  screen->resize(1280, 840);
  screen->show();
  const QString next = file(QStringLiteral("next.txt"), "Next words");
  const struct {
    const char* from;    // the page the user is on
    const char* button;  // its "Open another file"
  } rows[] = {
      {"successBody", "toolbarOpenAnother"},
      {"errorBody", "errorOpenAnotherFile"},
  };
  // One row reaches the success page through the sample, the other reaches the error page through
  // an unknown failure; each then cancels and then chooses a file.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.from);
    if (QLatin1String(r.from) == QLatin1String("successBody")) {
      runSample(resultWith(QStringLiteral("Clean words")));
    } else {
      inspector().processDocument();
      engine->textCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::unknown));
    }
    ASSERT_TRUE(settle([&] { return currentBody()->objectName() == QLatin1String(r.from); }));
    // The whole state and the title are captured so a cancel can be shown to change neither.
    const InspectorState before = inspector().value();
    const QString titleBefore = title();
    auto* another = visibleChild<QAbstractButton>(screen.get(), QString::fromLatin1(r.button));
    ASSERT_NE(another, nullptr);

    // Escape in the dialog: it answers nothing.
    platform.dialogs->openAnswers.clear();
    // Counting requests confirms the dialog was actually asked before the test checks that nothing
    // changed.
    const qsizetype asked = platform.dialogs->openRequests.size();
    another->click();
    ASSERT_TRUE(settle([&] { return platform.dialogs->openRequests.size() == asked + 1; }));
    settle([] { return false; });  // whatever the cancel would do, done by now
    EXPECT_EQ(currentBody()->objectName(), QLatin1String(r.from));
    // InspectorState is compared whole, so any change to the result, the error or the document
    // fails this check.
    EXPECT_EQ(inspector().value(), before);
    EXPECT_EQ(title(), titleBefore);

    // A file chosen: it is read and run, and its result replaces the old.
    platform.dialogs->openAnswers.enqueue({next});
    // A chosen file must lead to a new text call: the file is read and run, not just opened.
    const std::size_t runs = engine->textCalls.size();
    another->click();
    ASSERT_TRUE(settle([&] { return engine->textCalls.size() == runs + 1; }));
    engine->textCalls.back().answer.finish(resultWith(QStringLiteral("Next clean words")));
    ASSERT_TRUE(settle([&] { return inspector().value().isSuccess(); }));
    // The result on screen is the new file's, and currentDocument names it, so later reprocessing
    // would run next.txt.
    EXPECT_EQ(inspector().value().success().result.markdown.toString(), QStringLiteral("Next clean words"));
    EXPECT_EQ(inspector().currentDocument()->name, QStringLiteral("next.txt"));
    inspector().reset();
  }
}

// Back from the settings with other options, the result on screen (and
// what Copy copies) is made again; with the same options it stays.
TEST_F(InspectorScreenTest, AResultMadeWithOptionsThatChangedIsMadeAgainWhenShown) {
  // Hiding and showing with unchanged options must not run again; a change to the options made
  // while the screen was hidden must.
  runSample(resultWith(QStringLiteral("# Clean")));
  const std::size_t runs = engine->textCalls.size();
  // Hide then show stands for leaving the page and coming back, here without touching the config.
  screen->hide();
  screen->show();
  testing::drainEvents();
  EXPECT_EQ(engine->textCalls.size(), runs) << "nothing changed";

  screen->hide();  // the settings page is on screen
  // The allowlist is changed through the same config state the screen reads, while the screen is
  // hidden.
  State<SanitizeConfig>& config = scope.read(sanitizeConfigProvider);
  config.set(config.value().copyWith({.allowlist = QStringList{QStringLiteral("keep@example.com")}}));
  screen->show();
  // The new run starts when the screen is shown again, and it uses the changed allowlist.
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == runs + 1; }));
  // No spinner: the state stays a success while the new run is pending.
  EXPECT_TRUE(inspector().value().isSuccess()) << "the old result stays until the new one arrives";
  EXPECT_EQ(engine->textCalls.back().config.allowlist, QStringList{QStringLiteral("keep@example.com")});
}

// The layout follows the width the result view is given: wide from 1000 px.
TEST_F(InspectorScreenTest, ResultLayoutSwitchesAtAThousandPixels) {
  // The result body is as wide as the screen: 999 is narrow, 1000 is wide, and 720 and 1600 check
  // each side again after a change.
  runSample(resultWith(QStringLiteral("text")));
  SuccessBody* body = screen->successBody();
  for (const auto& [width, wide] : std::vector<std::pair<int, bool>>{{999, false}, {1000, true}, {720, false},
                                                                     {1600, true}}) {
    SCOPED_TRACE(width);
    screen->resize(width, 800);
    QApplication::processEvents();
    // Guards the test's premise: the body really has the screen's width, so the switch depends
    // only on that width.
    ASSERT_EQ(body->width(), width);
    EXPECT_EQ(body->isWide(), wide);
    EXPECT_EQ(visibleChild<QWidget>(body, QStringLiteral("wideLayout")) != nullptr, wide);
    EXPECT_EQ(visibleChild<QWidget>(body, QStringLiteral("narrowLayout")) != nullptr, !wide);
  }
}

// A result brings only the shown layout up to date; the other one must show
// the latest result when it is shown, not an earlier one or nothing.
TEST_F(InspectorScreenTest, AHiddenLayoutShowsTheLatestResultOnceShown) {
  // A second result with other token figures is run while one layout is shown; both widths must
  // then show the second result's figures.
  SuccessBody* body = screen->successBody();
  runSample(resultWith(QStringLiteral("first")));
  SanitizeSuccess second = resultWith(QStringLiteral("second"));
  // Different from the 120 and 150 of resultWith, so a stale line from the first result would be
  // told apart.
  second.originalTokens = 300;
  second.sanitizedTokens = 200;
  inspector().reprocessCurrentDocument();
  engine->textCalls.back().answer.finish(second);
  // Waits for the second markdown to be published before the layouts are switched.
  ASSERT_TRUE(settle([&] { return inspector().value().success().result.markdown == QStringLiteral("second"); }));
  // 720 shows the narrow layout for the first time since the second result; 1280 returns to the
  // wide one.
  for (int width : {720, 1280}) {
    SCOPED_TRACE(width);
    screen->resize(width, 800);
    QApplication::processEvents();
    EXPECT_EQ(visibleChild<QLabel>(body, QStringLiteral("tokenLine"))->text(), QStringLiteral("300 → 200 Tokens"));
  }
}

// Checks the figures derived from resultWith: 120 to 150 tokens, 7 ms, and no findings.
TEST_F(InspectorScreenTest, MetricsCardShowsTheResultsFigures) {
  runSample(resultWith(QStringLiteral("text")));
  QWidget* body = screen->successBody();
  // (150 − 120) / 120 = 25%, shown with a plus sign and the word "formatted" because the count
  // grew.
  EXPECT_EQ(visibleChild<QLabel>(body, QStringLiteral("reductionBadgeText"))->text(), QStringLiteral("+25% formatted"));
  EXPECT_EQ(visibleChild<QLabel>(body, QStringLiteral("tokenLine"))->text(), QStringLiteral("120 → 150 Tokens"));
  EXPECT_TRUE(visibleChild<QLabel>(body, QStringLiteral("growthNote")) != nullptr);
  // 7 ms comes from executionMs; the token change repeats the +25%.
  EXPECT_EQ(visibleChild<QLabel>(body, QStringLiteral("documentLine"))->text(), QStringLiteral("7ms • +25% tokens"));
  // With no findings the count is 0 and the review button is not offered.
  EXPECT_EQ(visibleChild<QLabel>(body, QStringLiteral("entityCountBadge"))->text(), QStringLiteral("0 Entities"));
  EXPECT_EQ(visibleChild<QPushButton>(body, QStringLiteral("reviewFindings")), nullptr)
      << "no review without findings";
}

// Starts from a config that no named profile matches, so the custom chip appears and is checked; a
// tap on a named profile applies it, stores the choice and runs again.
TEST_F(InspectorScreenTest, ProfileChipsFollowTheConfigurationAndATapAppliesAndRuns) {
  // The mask value is one that the test expects to match none of the named profiles.
  scope.read(sanitizeConfigProvider).set(SanitizeConfig{}.copyWith({.piiMask = 3u}));
  runSample(resultWith(QStringLiteral("text")));
  QWidget* body = screen->successBody();
  auto chip = [&](const char* name) {
    return visibleChild<QPushButton>(body, QStringLiteral("profileChip_") + QString::fromLatin1(name));
  };
  // The custom chip exists only while the config matches no profile; it disappears once legal is
  // chosen.
  ASSERT_NE(chip("custom"), nullptr);
  EXPECT_TRUE(chip("custom")->isChecked());
  for (const char* name : {"standard", "legal", "developer", "gdpr"}) EXPECT_FALSE(chip(name)->isChecked()) << name;

  // One click sets the config, writes the profile preference and starts a run, all before this
  // returns, as the next checks read them without waiting.
  chip("legal")->click();
  EXPECT_EQ(matchOf(scope.read(sanitizeConfigProvider).value()), SanitizationProfile::legal);
  // The choice is stored under kSanitizeProfileKey in the fake platform's preferences as the
  // profile's name.
  EXPECT_EQ(platform.preferences->values.value(QString::fromLatin1(kSanitizeProfileKey)), QStringLiteral("legal"));
  ASSERT_EQ(engine->textCalls.size(), 2u) << "the document runs again";
  // The run after the tap uses the legal profile's config, which has pseudonymize set.
  EXPECT_TRUE(engine->textCalls[1].config.pseudonymize);
  EXPECT_TRUE(inspector().value().isSuccess()) << "without the spinner";
  EXPECT_TRUE(chip("legal")->isChecked());
  EXPECT_EQ(chip("custom"), nullptr);
}

// The start page and the profile tool tips claim only what this build's
// engine does: names need a name model, and the library may be missing.
TEST_F(InspectorScreenTest, ClaimsFollowWhatTheEngineCanDo) {
  // Each row sets up an engine that is either a stub or a full engine, with or without name
  // detection, and gives the line the start page must show for it.
  const struct {
    bool stub;
    bool names;
    const char* engineLine;
  } rows[] = {
      {false, true, "Compiled on-device engine with NER"},
      {false, false, "Compiled on-device engine; name detection not included in this build"},
      {true, false, "Engine library not found: basic fallback detectors, text only"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.engineLine);
    // Each row builds its own fake, scope and page, so the fixture's screen and engine play no
    // part here.
    auto fake = std::make_shared<FakeSanitizer>();
    fake->stub = r.stub;
    fake->deepScan = r.names;
    ProviderScope own;
    own.read(documentSanitizerProvider).sanitizer = fake;
    own.read(textRecognizerProvider).recognizer = recognizer;
    // Built on the stack, so each row's page is destroyed at the end of the iteration, before its
    // scope.
    InspectorScreen page(own, host);
    page.resize(1280, 840);
    page.show();
    auto* line = page.findChild<QLabel*>(QStringLiteral("engineGuarantee"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QString::fromUtf8(r.engineLine));
    // No label on the start page may contain this phrase, whatever the engine.
    for (QLabel* l : page.findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains(u"zeroed immediately"_qs));

    // A run on the row's own notifier and fake, so the profile chips on its result page can be
    // read.
    page.notifier().processDocument();
    fake->textCalls.back().answer.finish(resultWith(QStringLiteral("text")));
    ASSERT_TRUE(settle([&] { return page.notifier().value().isSuccess(); }));
    QStringList tips;
    // The legal tooltip is expected first and the gdpr tooltip second, in this order.
    for (const char* name : {"legal", "gdpr"}) {
      auto* chip = visibleChild<QPushButton>(page.successBody(), QStringLiteral("profileChip_") + QString::fromLatin1(name));
      ASSERT_NE(chip, nullptr);
      tips << chip->toolTip();
    }
    // Tooltips mention names only when the engine detects them, and the deep scan switch is
    // offered only then.
    EXPECT_EQ(tips[0].contains(u"names via Deep Scan"_qs), r.names) << tips[0].toStdString();
    EXPECT_EQ(tips[1].contains(u"incl. names"_qs), r.names) << tips[1].toStdString();
    EXPECT_EQ(visibleChild<QAbstractButton>(page.successBody(), QStringLiteral("deepScanSwitch")) != nullptr, r.names);
  }
}

// Each toggle writes its own config field and runs again; turning scrubbing off disables the
// controls that depend on it but leaves them visible.
TEST_F(InspectorScreenTest, TogglesReportTheirFieldAndScrubOffLocksTheDependents) {
  runSample(resultWith(QStringLiteral("text")));
  QWidget* body = screen->successBody();
  auto toggle = [&](const char* name) {
    return visibleChild<QAbstractButton>(body, QString::fromLatin1(name));
  };
  // The fixture's engine is set up without deep scan, so this switch is absent rather than
  // disabled.
  EXPECT_EQ(toggle("deepScanSwitch"), nullptr) << "no deep scan without support";
  ASSERT_NE(toggle("wrapXmlSwitch"), nullptr);
  // A click sets wrapXml in the config and starts the second text call with it.
  toggle("wrapXmlSwitch")->click();
  EXPECT_TRUE(scope.read(sanitizeConfigProvider).value().wrapXml);
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_TRUE(engine->textCalls[1].config.wrapXml);

  ASSERT_NE(toggle("scrubPiiSwitch"), nullptr);
  // Scrubbing starts on, so this click turns it off.
  toggle("scrubPiiSwitch")->click();
  ASSERT_NE(toggle("pseudonymizeSwitch"), nullptr);
  const SanitizeConfig off = scope.read(sanitizeConfigProvider).value();
  EXPECT_FALSE(off.scrubPii);
  EXPECT_TRUE(off.wrapXml) << "turning scrubbing off changes no other field";
  // The pseudonymize switch, the custom patterns switch and the pattern library are disabled while
  // scrubbing is off; auto chunk does not depend on it.
  EXPECT_FALSE(toggle("pseudonymizeSwitch")->isEnabled());
  EXPECT_FALSE(toggle("useCustomPiiSwitch")->isEnabled());
  EXPECT_FALSE(visibleChild<QPushButton>(body, QStringLiteral("patternLibraryTile"))->isEnabled());
  EXPECT_TRUE(toggle("autoChunkSwitch")->isEnabled());
}

// A missing tokenizer vocabulary is not retryable, yet picking another tokenizer on the error page
// runs the file again without showing the spinner.
TEST_F(InspectorScreenTest, TokenizerChangeOnTheErrorBodyRunsAgainWithoutTheSpinner) {
  screen->onFilesDropped({file(QStringLiteral("a.txt"), "text")});
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  // The first text call is answered with this code, so the error page comes up with the tokenizer
  // picker.
  engine->textCalls[0].answer.finish(SanitizeFailure::of(SanitizeErrorCode::tokenizerVocabMissing));
  ASSERT_TRUE(settle([&] { return inspector().value().isError(); }));

  // The picker is a tool button whose menu opens as the active popup.
  auto* picker = visibleChild<QToolButton>(screen.get(), QStringLiteral("modelSelectorDropdown"));
  ASSERT_NE(picker, nullptr);
  picker->click();
  auto* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr);
  QAction* claude = menu->findChild<QAction*>(QStringLiteral("tokenizer_claude"));
  ASSERT_NE(claude, nullptr);
  // Triggering the action directly sets the tokenizer and starts a run; the menu is then closed by
  // hand.
  claude->trigger();
  menu->close();
  EXPECT_EQ(scope.read(sanitizeConfigProvider).value().tokenizer, TokenizerType::claude);
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].config.tokenizer, TokenizerType::claude);
  // The state stays an error while the new run is pending, unlike a loading page.
  EXPECT_TRUE(inspector().value().isError()) << "the error stays until the new outcome";
}

// Three tagged parts are counted by their tags; the navigation buttons stop at each end, and a
// changed text starts again at part 1.
TEST_F(InspectorScreenTest, PartsAreShownOneByOneAndStartAgainWhenTheTextChanges) {
  // Each part is wrapped in part_N_of_3 tags; the parts view shows and copies only the text
  // between them.
  const QString three = QStringLiteral(
      "<part_1_of_3>\nalpha\n</part_1_of_3>\n\n<part_2_of_3>\nbeta\n</part_2_of_3>\n\n<part_3_of_3>\ngamma\n</part_3_of_3>");
  runSample(resultWith(three));
  QWidget* body = screen->successBody();
  auto button = [&](const char* name) { return visibleChild<QToolButton>(body, QString::fromLatin1(name)); };
  // Reads the label of the visible layout, whichever that is at the moment.
  auto label = [&] { return visibleChild<QLabel>(body, QStringLiteral("partLabel"))->text(); };
  EXPECT_EQ(label(), QStringLiteral("Part 1 of 3"));
  EXPECT_FALSE(button("previousPart")->isEnabled());
  button("nextPart")->click();
  // Two clicks from part 1 reach part 3, where next is disabled.
  button("nextPart")->click();
  EXPECT_EQ(label(), QStringLiteral("Part 3 of 3"));
  EXPECT_FALSE(button("nextPart")->isEnabled());
  button("copyPart")->click();
  // The copied part is its inner text alone: no tags and no surrounding newlines.
  EXPECT_EQ(host->clipboard, QStringLiteral("gamma"));
  EXPECT_EQ(SnackBar::current(screen.get()), QStringLiteral("Copied part 3 of 3"));

  // The new markdown differs from the old by one trailing space, enough to count as a changed
  // text.
  inspector().reprocessCurrentDocument();
  engine->textCalls.back().answer.finish(resultWith(three + QStringLiteral(" ")));
  ASSERT_TRUE(settle([&] { return inspector().value().success().result.markdown != three; }));
  // The panes take the new text once the page has been painted.
  EXPECT_TRUE(settle([&] { return label() == QStringLiteral("Part 1 of 3"); })) << label().toStdString();
}

TEST_F(InspectorScreenTest, ALongResultIsDrawnInPartWhileCopiesTakeItWhole) {
  // Three parts of 120,000 characters: more than a pane draws, and more
  // than the view looks through for parts on the GUI thread.
  auto part = [](int i) {
    // Part i is 120,000 copies of the letter 'a' + i, so parts 1, 2 and 3 hold 'b', 'c' and 'd'.
    return QStringLiteral("<part_%1_of_3>\n").arg(i) + QString(120'000, QLatin1Char('a' + i)) +
           QStringLiteral("\n</part_%1_of_3>\n\n").arg(i);
  };
  // 3 × 120,000 characters plus tags is the text the views must split into parts and draw only in
  // part.
  const QString clean = part(1) + part(2) + part(3);
  QString raw;
  // 30,000 numbered lines make a source text longer than the code pane shows.
  for (int i = 0; i < 30'000; ++i) raw += QStringLiteral("Line %1 of the source\n").arg(i);
  // The document comes from memory rather than a file, and the engine is answered with both the
  // clean and the raw text.
  inspector().processDocumentFromSource(textDoc(QStringLiteral("long.txt"), raw));
  engine->textCalls.back().answer.finish(successWith(clean, raw));
  ASSERT_TRUE(settle([&] { return inspector().value().isSuccess(); }));
  QWidget* body = screen->successBody();
  ASSERT_TRUE(settle([&] {
    auto* label = visibleChild<QLabel>(body, QStringLiteral("partLabel"));
    return label != nullptr && label->text() == QStringLiteral("Part 1 of 3");
  })) << "the parts, found on a worker";

  auto* code = visibleChild<QPlainTextEdit>(body, QStringLiteral("codePane"));
  // The code pane holds at most kPreviewLimit characters, taken from the start of the source text.
  EXPECT_LE(code->toPlainText().size(), kPreviewLimit);
  // What is shown is the start of the raw text, cut with nothing changed before the cut.
  EXPECT_TRUE(raw.startsWith(code->toPlainText()));
  QStringList notes;
  for (auto* note : body->findChildren<QLabel*>(QStringLiteral("previewNote")))
    if (note->isVisibleTo(body)) notes << note->text();
  // One note for each pane drawn in part; both are visible.
  EXPECT_EQ(notes.size(), 2) << notes.join(QLatin1Char('|')).toStdString();
  // The note gives the shown and the full character count, formatted the same way as token counts.
  EXPECT_TRUE(notes.contains(QStringLiteral("Showing the first %1 of %2 characters; Copy and Save use the whole text.")
                                 .arg(formatTokenCount(code->toPlainText().size()), formatTokenCount(raw.size()))));

  // Copies take the whole text, not the preview: the raw copy is all 30,000 lines.
  visibleChild<QToolButton>(body, QStringLiteral("copyRawText"))->click();
  EXPECT_EQ(host->clipboard, raw);
  // The part label is at Part 1 of 3, so the copy is part 1: 120,000 'b' characters.
  visibleChild<QToolButton>(body, QStringLiteral("copyPart"))->click();
  EXPECT_EQ(host->clipboard, QString(120'000, QLatin1Char('b')));

  // Back: the result is gone from the views too.
  screen->findChild<QToolButton*>(QStringLiteral("appBarBack"))->click();
  // Every copy of the code pane is checked, in both layouts, shown or hidden.
  for (auto* pane : body->findChildren<QPlainTextEdit*>(QStringLiteral("codePane")))
    EXPECT_TRUE(pane->toPlainText().isEmpty());
}

// The engine's result arrives as UTF-8 and is held so; the views find its
// parts in the bytes and every copy is the exact text, whatever the script.
TEST_F(InspectorScreenTest, AUtf8ResultIsShownAndCopiedPartByPartExactly) {
  // A mixed string with letters of several scripts and one character outside the Basic
  // Multilingual Plane, which QString stores as two UTF-16 units.
  const QString mixed = QStringLiteral("caf\u00E9 \U0001F600 \u05E9\u05DC\u05D5\u05DD ");
  for (const int repeats : {1, 12'000}) {  // found at once, and on a worker
    SCOPED_TRACE(repeats);
    QStringList bodies;
    QString clean;
    for (int i = 1; i <= 3; ++i) {
      // Each part body starts with its number and ends with a no-break space and "end N"; bodies
      // keeps each one to compare with what copyPart puts on the clipboard.
      bodies << QStringLiteral("%1 ").arg(i) + mixed.repeated(repeats) + QStringLiteral("\u00A0end %1").arg(i);
      clean += QStringLiteral("<part_%1_of_3>\n%2\n</part_%1_of_3>\n\n").arg(i).arg(bodies.back());
    }
    SanitizeSuccess result;
    // The result is given to the engine answer as UTF-8 bytes, not as a QString.
    result.markdown = DocumentText::fromValidUtf8(clean.toUtf8());
    // A fresh document each iteration replaces the previous result.
    inspector().processDocumentFromSource(textDoc(QStringLiteral("mixed.txt"), QStringLiteral("source")));
    engine->textCalls.back().answer.finish(std::move(result));
    ASSERT_TRUE(settle([&] { return inspector().value().isSuccess(); }));
    QWidget* body = screen->successBody();
    auto button = [&](const char* name) { return visibleChild<QToolButton>(body, QString::fromLatin1(name)); };
    // The parts have been found once the label reads Part 1 of 3; with 12,000 repeats that happens
    // on a worker.
    ASSERT_TRUE(settle([&] {
      auto* label = visibleChild<QLabel>(body, QStringLiteral("partLabel"));
      return label != nullptr && label->text() == QStringLiteral("Part 1 of 3");
    }));
    auto* pane = visibleChild<MarkdownView>(body, QStringLiteral("markdownPane"));
    ASSERT_TRUE(settle([&] { return !pane->document()->isEmpty(); }));
    EXPECT_TRUE(pane->toPlainText().startsWith(QStringLiteral("1 caf\u00E9 \U0001F600 \u05E9\u05DC\u05D5\u05DD")))
        << pane->toPlainText().left(40).toStdString();
    button("nextPart")->click();
    button("copyPart")->click();
    // After one next click the shown part is part 2, whose body is bodies.at(1).
    EXPECT_EQ(host->clipboard, bodies.at(1));
    visibleChild<QPushButton>(body, QStringLiteral("copySanitizedMarkdown"))->click();
    // The whole-result copy hands the host the exact markdown, tags included.
    EXPECT_EQ(host->lastSuccess->result.markdown.toString(), clean);
  }
}

// Shows that the copy actions read the published result directly, not the text in the panes, which
// fill only after painting.
TEST_F(InspectorScreenTest, CopiesTakeTheNewResultBeforeItsPanesAreFilled) {
  // Builds three tagged parts whose bodies are the word and the part number, such as "second 1"
  // for part 1.
  auto parts = [](const QString& word) {
    QString out;
    for (int i = 1; i <= 3; ++i)
      out += QStringLiteral("<part_%1_of_3>\n%2 %1\n</part_%1_of_3>\n\n").arg(i).arg(word);
    return out;
  };
  // The first result is run and its parts are found before the handler is connected.
  inspector().processDocumentFromSource(textDoc(QStringLiteral("a.txt"), QStringLiteral("first source")));
  engine->textCalls.back().answer.finish(successWith(parts(QStringLiteral("first")), QStringLiteral("first source")));
  QWidget* body = screen->successBody();
  ASSERT_TRUE(settle([&] { return visibleChild<QToolButton>(body, QStringLiteral("copyPart")) != nullptr; }));

  // The moment the new result is published, before the page has been
  // painted and its panes filled, every copy already takes the new result.
  QStringList copied;
  // Runs on every change of the notifier, but acts only once the second result is the published
  // state, before the page paints.
  QObject::connect(&inspector(), &Listenable::changed, screen.get(), [&] {
    const InspectorState state = inspector().value();
    if (!state.isSuccess() || state.success().result.markdown != parts(QStringLiteral("second"))) return;
    // Cleared so that a part copy which does nothing leaves an empty string, told apart from the
    // first result's part.
    host->clipboard.clear();
    visibleChild<QToolButton>(body, QStringLiteral("copyPart"))->click();
    copied << host->clipboard;
    visibleChild<QToolButton>(body, QStringLiteral("copyRawText"))->click();
    copied << host->clipboard;
    visibleChild<QPushButton>(body, QStringLiteral("copySanitizedMarkdown"))->click();
    copied << host->lastSuccess->result.markdown.toString();
  });
  inspector().reprocessCurrentDocument();
  engine->textCalls.back().answer.finish(successWith(parts(QStringLiteral("second")), QStringLiteral("second source")));
  ASSERT_TRUE(settle([&] { return copied.size() == 3; }));
  // At publish time the parts of the new text are not yet found, so the part copy gives nothing
  // rather than old text.
  EXPECT_EQ(copied[0], QString()) << "a part of the old text on screen is not copied";
  EXPECT_EQ(copied[1], QStringLiteral("second source"));
  EXPECT_EQ(copied[2], parts(QStringLiteral("second")));

  // Clicks again on each check until the parts of the new text have been found and copying a part
  // works again.
  EXPECT_TRUE(settle([&] {
    visibleChild<QToolButton>(body, QStringLiteral("copyPart"))->click();
    return host->clipboard == QStringLiteral("second 1");
  })) << "once filled, the parts copy again";
}

// The result actions pass the result and the config it was made with, not the config at the time
// of the click.
TEST_F(InspectorScreenTest, ResultActionsUseTheResultOnScreen) {
  runSample(resultWith(QStringLiteral("shown")));
  // The config this result was made with, saved before the switches change.
  const SanitizeConfig shownWith = inspector().value().success().config;
  // The switches change after the result was made; the exports still
  // describe the result on screen.
  scope.read(sanitizeConfigProvider).set(shownWith.copyWith({.pseudonymize = true}));
  // Each button must hand the host the result on screen with the config saved above.
  QWidget* body = screen->successBody();
  for (const char* name : {"copySanitizedMarkdown", "saveMarkdown", "auditReport", "openInClaude"}) {
    SCOPED_TRACE(name);
    visibleChild<QPushButton>(body, QString::fromLatin1(name))->click();
    ASSERT_TRUE(host->lastSuccess.has_value());
    EXPECT_EQ(host->lastSuccess->result.markdown, QStringLiteral("shown"));
    EXPECT_EQ(host->lastSuccess->config, shownWith);
  }
  // Each click reached exactly one host action, in the order of the loop.
  EXPECT_EQ(host->calls, (QStringList{"copyResult", "save", "audit", "claude"}));
}

// The first result arrives while the result page is hidden, at the size it
// had before. Its text is laid out once, in the layout of the window's
// width, and copying works in the very turn it arrives.
TEST_F(InspectorScreenTest, TheFirstResultFillsOnlyTheLayoutOfTheWindowsWidth) {
  // The handler runs when the first success is published, so the result page has not yet been
  // shown.
  SuccessBody* body = screen->successBody();
  bool arrived = false;
  // arrived makes the checks run once, on the first success only.
  QObject::connect(&inspector(), &Listenable::changed, screen.get(), [&] {
    if (arrived || !inspector().value().isSuccess()) return;
    arrived = true;
    // The result page has not been shown yet, but it already takes the window's 1280 px width,
    // which is wide.
    EXPECT_TRUE(body->isWide());
    visibleChild<QPushButton>(body, QStringLiteral("copySanitizedMarkdown"))->click();
  });
  // runSample only returns once the visible pane has text, so the handler has run by the check
  // below.
  runSample(resultWith(QStringLiteral("whole result")));
  ASSERT_TRUE(arrived);
  auto* shown = visibleChild<MarkdownView>(body, QStringLiteral("markdownPane"));
  // The visible wide pane gets the text once painted.
  ASSERT_TRUE(settle([&] { return shown->toPlainText() == QStringLiteral("whole result"); }));
  // The narrow layout's pane has the same object name and stays empty until that layout is shown.
  for (auto* pane : body->findChildren<MarkdownView*>(QStringLiteral("markdownPane"))) {
    if (pane != shown) {
      EXPECT_EQ(pane->toPlainText(), QString()) << "the hidden layout is not filled";
    }
  }
  EXPECT_EQ(host->calls, QStringList{QStringLiteral("copyResult")});
  ASSERT_TRUE(host->lastSuccess.has_value());
  EXPECT_EQ(host->lastSuccess->result.markdown, QStringLiteral("whole result"));
}

// Two findings, one name and one email; keeping the name adds its value to the allowlist and runs
// again.
TEST_F(InspectorScreenTest, KeepingAFindingAllowlistsItAndRunsAgain) {
  // Each finding gives its category, number, original value and placeholder.
  runSample(resultWith(QStringLiteral("[NAME_1] and [EMAIL_1]"),
                       {{"NAME", 1, "Tilda Marsh", "[NAME_1]"}, {"EMAIL", 1, "t@m.example", "[EMAIL_1]"}}));
  visibleChild<QPushButton>(screen->successBody(), QStringLiteral("reviewFindings"))->click();
  auto* sheet = screen->findChild<FindingsReviewSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("2 values redacted"));
  QTreeView* list = sheet->list();
  ASSERT_EQ(list->objectName(), QStringLiteral("findingsList"));
  // The tree groups findings under a top-level row per category; row 0 is NAME.
  const QModelIndex names = list->model()->index(0, FindingsModel::valueColumn);
  ASSERT_EQ(names.data().toString(), QStringLiteral("NAME"));
  // Keep is a column of the finding's child row under its category row.
  const QModelIndex keep = list->model()->index(0, FindingsModel::keepColumn, names);
  ASSERT_EQ(keep.data().toString(), QStringLiteral("Keep"));
  // A double click on the value itself keeps nothing: only Keep does.
  const QModelIndex value = list->model()->index(0, FindingsModel::valueColumn, names);
  // Scrolled into view so its visual rect is valid for the mouse event.
  list->scrollTo(value);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(value).center());
  EXPECT_TRUE(scope.read(sanitizeConfigProvider).value().allowlist.isEmpty());
  ASSERT_EQ(engine->textCalls.size(), 1u);
  list->scrollTo(keep);
  // A single click on Keep is enough; it adds the original value to the allowlist and starts a run
  // at once.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(keep).center());
  // The allowlist holds the original value, not the placeholder.
  EXPECT_EQ(scope.read(sanitizeConfigProvider).value().allowlist, QStringList{"Tilda Marsh"});
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].config.allowlist, QStringList{"Tilda Marsh"});
  EXPECT_TRUE(inspector().value().isSuccess());
}

// The sheet maps placeholders back to the original values in pasted text and copies that text.
TEST_F(InspectorScreenTest, RestoreSheetCopiesTheRealValuesAndSaysSo) {
  runSample(resultWith(QStringLiteral("[EMAIL_1]"), {{"EMAIL", 1, "t@m.example", "[EMAIL_1]"}}));
  // Opened from the result body; the sheet is then looked up as a child of the screen.
  visibleChild<QPushButton>(screen->successBody(), QStringLiteral("restoreValues"))->click();
  auto* sheet = screen->findChild<RestoreNamesSheet*>();
  ASSERT_NE(sheet, nullptr);
  auto* copy = sheet->findChild<QPushButton*>(QStringLiteral("copyRestoredText"));
  auto* answer = sheet->findChild<QPlainTextEdit*>(QStringLiteral("restoreAnswer"));
  // The paste field takes focus when the sheet opens.
  EXPECT_EQ(sheet->window()->focusWidget(), answer) << "pasting starts in the answer field";
  // Copy stays disabled for an empty answer and for text with no known placeholder.
  EXPECT_FALSE(copy->isEnabled());
  answer->setPlainText(QStringLiteral("Nothing to restore"));
  EXPECT_FALSE(copy->isEnabled());
  // The placeholder from the finding makes copy available; on copy it is replaced by its original
  // value.
  answer->setPlainText(QStringLiteral("Reply to [EMAIL_1]."));
  ASSERT_TRUE(copy->isEnabled());
  copy->click();
  EXPECT_EQ(host->clipboard, QStringLiteral("Reply to t@m.example."));
  EXPECT_EQ(SnackBar::current(screen.get()), QStringLiteral("Copied restored text to clipboard"));
}

// What a PDF's result leaves out is said above the result, in either
// layout: a scanned page after a text page (the engine reads the text page
// and counts both), and the pages of a scan past what recognition reads;
// so are the rows of a long CSV past what the engine's table holds.
// A result that holds its whole document says nothing.
TEST_F(InspectorScreenTest, PagesLeftUnreadAreNamedAboveTheResult) {
  // Returns the notice's text, or nullopt when no notice shows in the visible layout.
  auto shownNotice = [&]() -> std::optional<QString> {
    auto* notice = visibleChild<UnreadPagesNotice>(screen->successBody(), QStringLiteral("unreadPagesNotice"));
    if (notice == nullptr) return std::nullopt;
    return notice->text();
  };
  // Fixture files sit in the directory given by PELLORIN_INSPECTOR_FIXTURES.
  auto fixture = [](const char* name) { return QStringLiteral(PELLORIN_INSPECTOR_FIXTURES "/") + QLatin1String(name); };
  auto succeeded = [&] { return inspector().value().isSuccess(); };

  // The PDF goes to the engine's document path; the answer says two pages, and its text comes from
  // one of them.
  screen->onFilesDropped({fixture("text_then_scan.pdf")});
  ASSERT_TRUE(settle([&] { return engine->documentCalls.size() == 1; }));
  SanitizeSuccess letter = resultWith(QStringLiteral("Dear Ms Whitfield,"));
  letter.sourceText = QStringLiteral("Northwind Traders\nDear Ms Whitfield,\nKind regards");
  // pageCount is 2; the notice says 1 of those 2 pages was not read.
  letter.pageCount = 2;
  engine->documentCalls.back().answer.finish(letter);
  ASSERT_TRUE(settle(succeeded));
  const QString scannedPage = QStringLiteral(
      "1 of 2 pages has no text layer (a scanned image or an empty page) and was not read: text recognition runs "
      "only on a PDF without any text.");
  // Checked in the wide layout first, then at 800 px in the narrow one, then back to wide for the
  // next file.
  EXPECT_EQ(shownNotice(), scannedPage);
  screen->resize(800, 840);
  ASSERT_TRUE(settle([&] { return !screen->successBody()->isWide(); }));
  EXPECT_EQ(shownNotice(), scannedPage) << "the narrow layout says it too";
  screen->resize(1280, 840);
  ASSERT_TRUE(settle([&] { return screen->successBody()->isWide(); }));

  // 60 scanned pages: the engine asks for recognition, the recognized text runs on the text path,
  // and pages 51 to 60 are named.
  screen->onFilesDropped({fixture("scan_60_pages.pdf")});
  ASSERT_TRUE(settle([&] { return engine->documentCalls.size() == 2; }));
  // scannedPdfNeedsOcr sends the document to the recognizer; its text is then run through the
  // engine as a text call.
  engine->documentCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::scannedPdfNeedsOcr));
  ASSERT_TRUE(settle([&] { return recognizer->calls.size() == 1; }));
  recognizer->calls.back().answer.finish(QStringLiteral("Delivery note, page 1"));
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 1; }));
  engine->textCalls.back().answer.finish(resultWith(QStringLiteral("Delivery note, page 1")));
  ASSERT_TRUE(settle(succeeded));
  // Recognition reads the first 50 of 60 pages, so the notice names pages 51 to 60.
  EXPECT_EQ(shownNotice(), QStringLiteral("Pages 51–60 of 60 were not read: text recognition reads at most the "
                                          "first 50 pages of a scanned PDF."));
  // A reprocess of the recognised text keeps saying so.
  const InspectorState first = inspector().value();
  // Reprocessing runs only the recognized text, a new text call; the page count must still be
  // known.
  inspector().reprocessCurrentDocument();
  ASSERT_TRUE(settle([&] { return engine->textCalls.size() == 2; }));
  engine->textCalls.back().answer.finish(resultWith(QStringLiteral("Delivery note, page 1")));
  // Waits until the state differs from the first result, so the check is on the reprocessed one.
  ASSERT_TRUE(settle([&] { return !(inspector().value() == first) && succeeded(); }));
  EXPECT_TRUE(shownNotice().has_value());

  // An export of 40,000 rows whose addresses hold commas and line breaks:
  // the engine's table keeps its first 5,000.
  QByteArray rows = "name,address\r\n";
  // A header line, then 39,999 rows whose quoted address holds a comma and a line break, each
  // ended by CRLF.
  for (int i = 1; i < 40000; ++i) rows += "Row " + QByteArray::number(i) + ",\"1 Mill Lane,\nLeeds\"\r\n";
  const QString export40k = files.filePath(QStringLiteral("export.csv"));
  testing::put(export40k, rows);
  // A CSV goes to the engine's document path, as the third document call of this test.
  screen->onFilesDropped({export40k});
  ASSERT_TRUE(settle([&] { return engine->documentCalls.size() == 3; }));
  SanitizeSuccess table = resultWith(QStringLiteral("| name | address |"));
  table.sourceText = QStringLiteral("| name | address |\n| --- | --- |\n| Row 1 | 1 Mill Lane, Leeds |\n");
  engine->documentCalls.back().answer.finish(table);
  ASSERT_TRUE(settle(succeeded));
  // The table keeps its first 5,000 rows; the notice names rows 5,001 to 40,000 of 40,000.
  EXPECT_EQ(shownNotice(), QStringLiteral("Rows 5,001–40,000 of 40,000 were not read: a table is read up to its "
                                          "first 5,000 rows."));

  // The sample is a whole document, so the notice is gone.
  runSample(resultWith(QStringLiteral("# Clean")));
  EXPECT_EQ(shownNotice(), std::nullopt);
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// Opened from the home page by keyboard, the result comes up with the focus
// on its main action, not on whatever control follows in the chain (a
// profile chip halfway down the options).
TEST_F(InspectorScreenTest, AResultComesUpWithTheFocusOnItsMainAction) {
  // The window must be active for the focus checks below to be meaningful.
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  auto* open = visibleChild<QPushButton>(screen.get(), QStringLiteral("openFileButton"));
  ASSERT_NE(open, nullptr);
  // Tab focus on Open File mimics arriving by keyboard before the result arrives.
  open->setFocus(Qt::TabFocusReason);
  runSample(resultWith(QStringLiteral("[EMAIL_1]"), {{"EMAIL", 1, "t@m.example", "[EMAIL_1]"}}));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // Focus goes to the copy action, not to the next control in the tab chain.
  EXPECT_EQ(focus->objectName(), QStringLiteral("copySanitizedMarkdown"));
  EXPECT_TRUE(focus->isVisible());
}

}  // namespace
}  // namespace pellorin
