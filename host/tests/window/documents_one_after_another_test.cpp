// The real window opens documents the way a user does, one after another:
// Ctrl+O typed through XTest, the file chosen in the open dialog, Return.
// A scanned page goes to the engine, which finds no text layer, and then
// through text recognition; a document of every kind the program reads
// follows it, with a second scan after a text PDF and a photo before the
// last text. Each result must appear on screen with its personal data
// replaced, and the program must live through all of them: it used to
// crash on the next file opened after any scan or photo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "pellorin/app/app_engine.h"
#include "test_documents.h"
#include "window_under_test.h"
#include "x11_test_support.h"

namespace pellorin::testing {
namespace {

constexpr int kResultTimeoutMs = 180000;  // recognition in the sanitizer build is slow

struct Document {
  QString name;
  QByteArray bytes;  // made here, unless
  QString fixture;   // a committed document's file name
  QString shown;     // text the result shows (any case)
  QString replaced;  // personal data the result must not show; may be empty
  bool recognised = false;
};

QByteArray pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QFileDialog* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// What the visible clean pane shows of the result.
QString shownResult(QMainWindow& window) {
  for (QWidget* pane : window.findChildren<QWidget*>(QStringLiteral("cleanPreview"))) {
    if (!pane->isVisible()) continue;
    if (auto* text = pane->findChild<QTextBrowser*>(); text != nullptr) return text->toPlainText();
  }
  return {};
}

// Ctrl+O in the main window, the file chosen in the dialog, Return.
void openThroughTheDialog(QMainWindow& window, FakeKeyboard& keyboard, const QString& path) {
  window.activateWindow();
  ASSERT_TRUE(spinUntilX([&] { return QApplication::activeWindow() == &window; }, 10000))
      << "the main window did not become active";
  keyboard.chord({XK_Control_L, XK_o});
  QPointer<QFileDialog> dialog;
  ASSERT_TRUE(spinUntilX(
      [&] {
        dialog = openDialog();
        return dialog != nullptr && QApplication::activeWindow() == dialog;
      },
      10000))
      << "Ctrl+O opened no dialog";
  // The file's path in the name field, as if typed there.
  QPointer<QLineEdit> name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_TRUE(name);
  name->setFocus();
  name->setText(path);
  ASSERT_TRUE(spinUntilX([&] { return name->hasFocus(); }, 5000));
  keyboard.chord({XK_Return});
  ASSERT_TRUE(spinUntilX([&] { return openDialog() == nullptr; }, 10000))
      << "the dialog stayed open with " << (name ? name->text().toStdString() : std::string());
}

TEST(RealWindow, OpensAScanThenEveryKindOfDocumentOneAfterAnother) {
  WindowUnderTest& under = windowUnderTest();
  if (under.window == nullptr) GTEST_SKIP() << "needs an X server (label x11)";
  QMainWindow& window = *under.window;
  // A first start shows the introduction; the user skips it.
  if (auto* skip = window.findChild<QPushButton*>(QStringLiteral("onboardingSkip")); skip != nullptr) {
    ASSERT_TRUE(spinUntilX([&] { return skip->isVisible(); }, 10000));
    skip->click();
  }
  InspectorNotifier& inspector = under.engine->scope().read(inspectorProvider);

  const auto scan = [](const QStringList& lines) { return makeScannedPdf(textImage(lines, QSize(1400, 300))); };
  const Document documents[] = {
      {u"scan.pdf"_qs, scan({u"Scanned invoice"_qs, u"write to k.rowe@example.net"_qs}), {}, u"Scanned invoice"_qs,
       u"k.rowe@example.net"_qs, true},
      {u"letter.pdf"_qs, makePdf({{.lines = {u"Text letter"_qs, u"lee.park@example.com"_qs}}}), {}, u"Text letter"_qs,
       u"lee.park@example.com"_qs},
      {u"second scan.pdf"_qs, scan({u"Second scan"_qs, u"mail ann.lee@example.org"_qs}), {}, u"Second scan"_qs,
       u"ann.lee@example.org"_qs, true},
      {u"report.docx"_qs, {}, u"report.docx"_qs, u"Quarterly report"_qs, u"ada@example.com"_qs},
      {u"page.html"_qs, "<html><body><h1>Meeting notes</h1><p>Write to mary.major@example.org</p></body></html>", {},
       u"Meeting notes"_qs, u"mary.major@example.org"_qs},
      {u"book.epub"_qs, {}, u"book.epub"_qs, u"Third chapter"_qs, {}},
      {u"note.txt"_qs, "Lease renewal\nMail jane.roe@example.com\n", {}, u"Lease renewal"_qs,
       u"jane.roe@example.com"_qs},
      {u"minutes.md"_qs, "# Minutes\n\nCall tom.tester@example.com about the budget.\n", {}, u"Minutes"_qs,
       u"tom.tester@example.com"_qs},
      {u"contacts.csv"_qs, "team,email\nSales,sam.sales@example.com\n", {}, u"Sales"_qs, u"sam.sales@example.com"_qs},
      {u"ledger.xlsx"_qs, {}, u"ledger.xlsx"_qs, u"Paper"_qs, {}},
      {u"photo.png"_qs, pngOf(textImage({u"Photographed receipt"_qs, u"pay to bo.chen@example.com"_qs})), {},
       u"Photographed receipt"_qs, u"bo.chen@example.com"_qs, true},
      {u"last.txt"_qs, "Final words to rae.fox@example.com\n", {}, u"Final words"_qs, u"rae.fox@example.com"_qs},
  };

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FakeKeyboard keyboard;
  for (const Document& d : documents) {
    SCOPED_TRACE(d.name.toStdString());
    const QString path = folder.filePath(d.name);
    if (d.fixture.isEmpty()) {
      ASSERT_TRUE(writeFile(path, d.bytes));
    } else {
      ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(PELLORIN_READER_FIXTURES)).filePath(d.fixture), path));
    }
    openThroughTheDialog(window, keyboard, path);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(spinUntilX(
        [&] {
          const InspectorState& state = inspector.value();
          return (state.isSuccess() || state.isError()) && inspector.currentDocument() &&
                 inspector.currentDocument()->name == d.name;
        },
        kResultTimeoutMs))
        << "no result";
    ASSERT_TRUE(inspector.value().isSuccess()) << inspector.value().failure().message.toStdString();
    EXPECT_EQ(inspector.textFromOcr(), d.recognised);
    QString shown;
    EXPECT_TRUE(spinUntilX(
        [&] {
          shown = shownResult(window);
          return shown.contains(d.shown, Qt::CaseInsensitive);
        },
        10000))
        << "the clean pane shows: " << shown.toStdString();
    if (!d.replaced.isEmpty()) {
      EXPECT_FALSE(shown.contains(d.replaced, Qt::CaseInsensitive)) << shown.toStdString();
    }
  }
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace pellorin::testing
