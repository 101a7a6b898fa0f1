/*
 * Drives the inspector into the states the screenshot script names. Some scenes replace the
 * recognizer with one of a fixed answer and feed an image. The others run the inspector's built-in
 * sample or one of two documents built here, some after changing the config or the window width.
 * Scenes that need interaction schedule clicks, keys or focus on timers parented to the window.
 * The delays are counted from the scene's start, so these land after the result is on screen.
 */
#include "inspector_screenshot_scenes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPromise>
#include <QPushButton>
#include <QTimer>

#include "core/providers/app_providers.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/seams/document_seams.h"
#include "features/inspector/inspector_screen.h"

namespace pellorin {
namespace {

// Recognition that answers at once with a fixed text, or never.
class SceneRecognizer final : public TextRecognizer {
 public:
  explicit SceneRecognizer(std::optional<QString> answer) : answer_(std::move(answer)) {}
  QFuture<QString> recognizeTextFromPath(const QString&, const QStringList&) override { return answer(); }
  QFuture<QString> recognizeTextFromBytes(const QByteArray&, bool, const QStringList&) override { return answer(); }

 private:
  // With an answer, every call gets a finished future of that text; without one, calls get the
  // future of pending_, which is never finished.
  QFuture<QString> answer() {
    if (answer_) return QtFuture::makeReadyFuture(*answer_);
    pending_.start();
    return pending_.future();
  }
  std::optional<QString> answer_;
  // A member, so the unanswered future keeps running as long as the recognizer lives.
  QPromise<QString> pending_;
};

SourceDocument sceneImage() {
  // An image with eight bytes of data and no text.
  return {QStringLiteral("whiteboard_photo.png"), SourceDocumentKind::image, std::nullopt,
          QByteArray("\x89PNG\r\n\x1a\n", 8), std::nullopt, std::nullopt};
}

// A document's text as a Word file gives it: lines that belong together
// without blank lines between them, a heading, bullets, a table of
// personal data and a quotation.
SourceDocument sceneDocument() {
  const QString text = QStringLiteral(
      "Quarterly Audit Report\nPrepared by Jane Doe, Finance\n12 March 2024\n\n"
      "# Findings\n- Customer records were exported without review\n- Two cards were stored in clear text\n\n"
      "| Name | Email | Phone | Role |\n|---|---|---|---|\n"
      "| Jane Doe | jane.doe@example.com | +1 415 555 0134 | customer |\n"
      "| John Smith | john.smith@example.org | +1 212 555 0187 | supplier |\n\n"
      "> Reviewed on-device; nothing left this machine.\n\n"
      "Contact\nAcme Ltd, 1 Main Street\nSpringfield\n");
  return {QStringLiteral("quarterly_report.docx"), SourceDocumentKind::docx, std::nullopt, std::nullopt, text,
          std::nullopt};
}

// A letter of two pages as a PDF: the first with its text, the second a
// page without any (where a scan would be). The reader reads the first
// only, and the result says so.
SourceDocument sceneLetterWithScan() {
  // The first page's content stream is one text object in font F1 at 12 points, starting at (72,
  // 760) with 16-point leading. Each T* moves to the next line, so a T* with no text between
  // leaves a blank line.
  const QByteArray text =
      "BT /F1 12 Tf 72 760 Td 16 TL (Northwind Traders, 12 Harbour Road, Bristol) Tj T* T* "
      "(Dear Ms Whitfield,) Tj T* (Please find the signed delivery note attached on the next page.) Tj T* "
      "(Write to eleanor.whitfield@example.co.uk or call +44 20 7946 0958.) Tj T* T* (Kind regards) Tj ET";
  // Objects are numbered from 1 by their place here. The catalog points at pages object 2, whose
  // two kids are page 3 (font 5, contents 6) and page 4. Page 4 has neither resources nor
  // contents, so it has no text. The stream's Length is the content's byte count.
  const QList<QByteArray> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
  };
  QByteArray pdf("%PDF-1.4\n");
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    // Each object's byte offset is taken just before it is written; the header is 9 bytes, so
    // object 1 starts at offset 9.
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // The table covers entries 0 to 6; entry 0 is the free entry with generation 65535.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  // Each entry is ten zero-padded digits plus " 00000 n \n", 20 bytes in all; for object 1 it
  // begins 0000000009.
  for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  // startxref gives the byte offset at which the xref keyword was written; /Size counts entry 0
  // too, so 7 here.
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return {QStringLiteral("delivery_letter.pdf"), SourceDocumentKind::pdf, std::nullopt, pdf, std::nullopt,
          std::nullopt};
}

}  // namespace

namespace {

// Clicks the visible button of that name, once the result is on screen.
void clickLater(QMainWindow& window, const QString& name, int afterMs) {
  // The timer is parented to the window, so it goes with it. The first visible button of that name
  // is clicked; if none is visible then, nothing happens.
  QTimer::singleShot(afterMs, &window, [&window, name] {
    for (auto* b : window.findChildren<QPushButton*>(name))
      if (b->isVisible()) return b->click();
  });
}

// Keys typed into whatever has the focus then, as a keyboard types them.
void typeLater(QMainWindow& window, QList<Qt::Key> keys, int afterMs) {
  QTimer::singleShot(afterMs, &window, [keys] {
    for (Qt::Key key : keys) {
      // The focus is looked up again for each key, so after a key moves the focus the next key
      // goes to the new widget. If nothing is focused, the rest is dropped.
      QWidget* focus = QApplication::focusWidget();
      if (focus == nullptr) return;
      // Press and release are sent synchronously, without modifiers.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(focus, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QApplication::sendEvent(focus, &release);
    }
  });
}

// Puts the keyboard focus on the visible widget of that name.
void focusLater(QMainWindow& window, const QString& name, int afterMs) {
  QTimer::singleShot(afterMs, &window, [&window, name] {
    for (auto* w : window.findChildren<QWidget*>(name))
      if (w->isVisible()) return w->setFocus(Qt::TabFocusReason);
  });
}

}  // namespace

bool showInspectorScene(ProviderScope& scope, QMainWindow& window, const QString& scene) {
  InspectorNotifier& inspector = scope.read(inspectorProvider);
  auto& recognizer = scope.read(textRecognizerProvider);
  auto& config = scope.read(sanitizeConfigProvider);
  if (scene == QLatin1String("inspector-parsing")) {
    // A recognizer that never answers keeps reading the image, and so the spinner, in progress.
    recognizer.recognizer = std::make_shared<SceneRecognizer>(std::nullopt);
    inspector.processDocumentFromSource(sceneImage());
  } else if (scene == QLatin1String("inspector-error")) {
    // An empty answer is recognition that found no text, which gives the error state.
    recognizer.recognizer = std::make_shared<SceneRecognizer>(QString());
    inspector.processDocumentFromSource(sceneImage());
  } else if (scene == QLatin1String("inspector-success") || scene == QLatin1String("inspector-review")) {
    // processDocument() with no source runs the built-in sample.
    inspector.processDocument();
    // The review sheet is opened 400 ms after the scene starts, once the sample's result is up.
    if (scene == QLatin1String("inspector-review")) clickLater(window, QStringLiteral("reviewFindings"), 400);
  } else if (scene == QLatin1String("inspector-review-row") || scene == QLatin1String("inspector-review-keep")) {
    // The review by keyboard: a row moved to (ringed and selected), or its
    // Keep focused after Enter.
    inspector.processDocument();
    clickLater(window, QStringLiteral("reviewFindings"), 400);
    // Down is typed at 550 ms, 150 ms after the review opened; the keep scene follows it with
    // Return.
    typeLater(window,
              scene == QLatin1String("inspector-review-row") ? QList<Qt::Key>{Qt::Key_Down}
                                                             : QList<Qt::Key>{Qt::Key_Down, Qt::Key_Return},
              550);
  } else if (scene == QLatin1String("inspector-restore")) {
    inspector.processDocument();
    clickLater(window, QStringLiteral("restoreValues"), 400);
  } else if (scene == QLatin1String("inspector-focus-segment")) {
    inspector.processDocument();
    // Focus is set at 650 ms, later than the clicks, so the controls are on screen when it is set.
    focusLater(window, QStringLiteral("modeClean"), 650);
  } else if (scene == QLatin1String("inspector-focus-chip")) {
    inspector.processDocument();
    focusLater(window, QStringLiteral("profileChip_legal"), 650);
  } else if (scene == QLatin1String("inspector-parts")) {
    // Set before processing, so the sample's result is made with wrapXml and autoChunk on and a
    // chunk budget of 200.
    config.set(config.value().copyWith({.wrapXml = true, .autoChunk = true, .chunkBudget = 200}));
    inspector.processDocument();
  } else if (scene == QLatin1String("inspector-narrow")) {
    // Keeps the height and brings the width under 1000 px.
    window.resize(900, window.height());
    inspector.processDocument();
  } else if (scene == QLatin1String("inspector-document")) {
    inspector.processDocumentFromSource(sceneDocument());
  } else if (scene == QLatin1String("inspector-unread-pages")) {
    inspector.processDocumentFromSource(sceneLetterWithScan());
  } else if (scene == QLatin1String("inspector-document-narrow")) {
    window.resize(900, window.height());
    inspector.processDocumentFromSource(sceneDocument());
  } else {
    // Any other name changes nothing.
    return false;
  }
  return true;
}

}  // namespace pellorin
