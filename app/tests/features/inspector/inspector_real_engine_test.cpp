// Documents dropped on the inspector screen with the real engine: the
// bridge's workers, the document readers and the sanitizer end to end.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "core/channels/window_channels.h"
#include "core/providers/app_providers.h"
#include "core/seams/document_sanitizer.h"
#include "core/services/document_intake_service.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/inspector/inspector_screen.h"
#include "shell/default_inspector_host.h"
#include "kit/views/markdown_view.h"
#include "features/inspector/success_body.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "ocr_engine_loader.h"
#include "ocr_channel_handler.h"
#include "pellorin/app/host_contract.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

QString fixture(const char* relative) { return QStringLiteral(PELLORIN_SOURCE_DIR "/") + QString::fromLatin1(relative); }

template <typename T>
T* visibleChild(QWidget* root, const QString& name) {
  for (T* w : root->findChildren<T*>(name))
    if (w->isVisibleTo(root->window())) return w;
  return nullptr;
}

class InspectorRealEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (scope.read(documentSanitizerProvider).sanitizer->isStub()) GTEST_SKIP() << "engine library not found";
    screen = std::make_unique<InspectorScreen>(
        scope, std::make_shared<DefaultInspectorHost>(scope.read(inspectorProvider)));
    screen->resize(1280, 840);
    screen->show();
  }

  // Drops the file and waits for the run to end.
  void drop(const QString& path) {
    screen->notifier().reset();
    screen->onFilesDropped({path});
    QDeadlineTimer deadline(60000);
    auto ended = [&] { return screen->notifier().value().isSuccess() || screen->notifier().value().isError(); };
    while (!ended() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The panes take the result's texts once its page has been painted.
    auto filled = [&] {
      auto* clean = visibleChild<MarkdownView>(screen->successBody(), QStringLiteral("markdownPane"));
      return !screen->notifier().value().isSuccess() || (clean && !clean->document()->isEmpty());
    };
    while (!filled() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  QString rawShown() {
    return visibleChild<QPlainTextEdit>(screen->successBody(), QStringLiteral("codePane"))->toPlainText();
  }

  testing::FakePlatform platform;
  ProviderScope scope;
  std::unique_ptr<InspectorScreen> screen;
};

TEST_F(InspectorRealEngineTest, DroppedDocumentsShowTheirSanitizedAndRawTexts) {
  struct Row {
    const char* file;
    const char* title;
    const char* rawHas;
    const char* cleanHas;
    const char* cleanLacks;  // nullptr: nothing to miss
  };
  const Row rows[] = {
      {"native/tests/readers/fixtures/report.docx", "report.docx", "ada@example.com", "[EMAIL_1]", "ada@example.com"},
      {"native/tests/pdf/fixtures/running_header.pdf", "running_header.pdf", "Body text page 1", "Body text page 2",
       nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    drop(fixture(row.file));
    const InspectorState state = screen->notifier().value();
    ASSERT_TRUE(state.isSuccess()) << state.toString().toStdString();
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QString::fromLatin1(row.title));
    EXPECT_TRUE(rawShown().contains(QString::fromLatin1(row.rawHas))) << rawShown().toStdString();
    const QString clean = visibleChild<MarkdownView>(screen->successBody(), QStringLiteral("markdownPane"))->toPlainText();
    EXPECT_TRUE(clean.contains(QString::fromLatin1(row.cleanHas))) << clean.toStdString();
    if (row.cleanLacks) {
      EXPECT_FALSE(clean.contains(QString::fromLatin1(row.cleanLacks))) << clean.toStdString();
    }
    EXPECT_FALSE(state.success().usedStub);
  }
}

TEST_F(InspectorRealEngineTest, AnImageOnlyPdfWithoutRecognitionEndsInTheScanError) {
  // No OCR channel in this window: the scan is found, recognition yields
  // nothing, and the screen says so instead of spinning.
  drop(fixture("native/tests/pdf/fixtures/image_only.pdf"));
  const InspectorState state = screen->notifier().value();
  ASSERT_TRUE(state.isError()) << state.toString().toStdString();
  EXPECT_EQ(state.failure().code, SanitizeErrorCode::scannedPdfNeedsOcr);
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("errorMessage"))->text(),
            QStringLiteral("Scanned PDF requires OCR, but no text could be recognized."));
}

TEST_F(InspectorRealEngineTest, AScannedPageAfterATextPageIsNamedAsNotRead) {
  // LibreOffice's letter and a scan of it (fixtures/make_unread_pages_fixtures.sh):
  // the reader reads the text page; the result says the other was not read.
  drop(fixture("app/tests/features/inspector/fixtures/text_then_scan.pdf"));
  const InspectorState state = screen->notifier().value();
  ASSERT_TRUE(state.isSuccess()) << state.toString().toStdString();
  EXPECT_EQ(state.success().result.pageCount, 2);
  EXPECT_TRUE(rawShown().contains(QStringLiteral("Dear Ms Whitfield"))) << rawShown().toStdString();
  auto* notice = visibleChild<QLabel>(screen->successBody(), QStringLiteral("unreadPagesText"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().startsWith(QStringLiteral("1 of 2 pages has no text layer"))) << notice->text().toStdString();
}

TEST_F(InspectorRealEngineTest, RowsPastTheTablesLimitAreNamedAsNotRead) {
  // An export whose addresses hold commas and, further down, line breaks:
  // the engine reads it as a table of its first 5,000 records, and the
  // notice counts the records as its reader does (the file has almost
  // twice as many lines). The engine tells delimited data by its first
  // lines, so those keep to one line each.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("customers.csv"));
  QByteArray rows = "name,address\r\n";
  for (int i = 1; i <= 5000; ++i) {
    const QByteArray address = i <= 10 ? "\"1 Mill Lane, Leeds\"" : "\"1 Mill Lane,\r\nLeeds\"";
    rows += "Row " + QByteArray::number(i) + "," + address + "\r\n";
  }
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rows);
  }
  drop(path);
  const InspectorState state = screen->notifier().value();
  ASSERT_TRUE(state.isSuccess()) << state.toString().toStdString();
  const QString source = state.success().result.sourceText.toString();
  EXPECT_TRUE(source.contains(QStringLiteral("| Row 4999 | 1 Mill Lane, Leeds |"))) << source.left(200).toStdString();
  EXPECT_FALSE(source.contains(QStringLiteral("| Row 5000 |")));
  auto* notice = visibleChild<QLabel>(screen->successBody(), QStringLiteral("unreadPagesText"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(),
            QStringLiteral("Row 5,001 of 5,001 was not read: a table is read up to its first 5,000 rows."));
}

TEST_F(InspectorRealEngineTest, AScannedPdfIsReadThroughTextRecognition) {
  // The program's own recognition (Tesseract behind the OCR channel) on a
  // PDF that holds only a picture of its text. Last in this file: a window
  // whose registry once had the host's channel attached is not the
  // "no recognition" case the test above needs.
  host::OcrChannelHandler::attach(*hostChannels(scope, QLatin1StringView(ocr_channel::kName)),
                                 host::moduleOcrEngine());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("scanned_memo.pdf"));
  {
    QImage page(1700, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
    p.drawText(QRect(60, 60, 1600, 600), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Quarterly memo\nWrite to billing@northwind.example\nThe plan is approved."));
    p.end();
    QPdfWriter writer(path);
    writer.setResolution(150);
    QPainter pdf(&writer);
    pdf.drawImage(QRect(0, 0, 1600, 660), page);
  }
  drop(path);
  const InspectorState state = screen->notifier().value();
  ASSERT_TRUE(state.isSuccess()) << state.toString().toStdString();
  EXPECT_TRUE(screen->notifier().textFromOcr());
  EXPECT_TRUE(rawShown().contains(QStringLiteral("Quarterly memo"))) << rawShown().toStdString();
  const QString clean = visibleChild<MarkdownView>(screen->successBody(), QStringLiteral("markdownPane"))->toPlainText();
  EXPECT_TRUE(clean.contains(QStringLiteral("[EMAIL_1]"))) << clean.toStdString();
  EXPECT_FALSE(clean.contains(QStringLiteral("billing@"))) << clean.toStdString();
}

// What a run of a text file gave when the file was decoded at intake and
// its text sent: the reference the dropped file's run must match.
SanitizeResult decodedRun(const QString& path) {
  const ServiceResult<SourceDocument> read = DocumentIntakeService::readDocument(path);
  EXPECT_TRUE(read.isDone());
  const SourceDocument& document = read.value();
  BridgeDocumentSanitizer sanitizer;
  QFuture<SanitizeResult> run = document.text ? sanitizer.sanitizeText(*document.text, SanitizeConfig{})
                                              : sanitizer.sanitizeDocument(document, SanitizeConfig{});
  run.waitForFinished();
  return run.result();
}

TEST_F(InspectorRealEngineTest, ATextFileSentAsItsBytesGivesWhatItsDecodedTextGave) {
  struct Row {
    const char* what;
    QByteArray bytes;
  };
  const Row rows[] = {
      {"plain", QByteArray("Call Ada at ada@example.com or 555-0100.\nBye.\n")},
      {"a byte-order mark", QByteArray("\xEF\xBB\xBFMail ada@example.com\n")},
      {"CRLF line ends", QByteArray("Line one ada@example.com\r\n\r\nLine two 10.0.0.7\r\n")},
      {"accents and an emoji", QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 ada@example.com")},
      {"not UTF-8 (Latin-1)", QByteArray("Caf\xE9 ada@example.com\n")},
      {"cut inside a character", QByteArray("ada@example.com \xC3")},
  };
  QTemporaryDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(row.bytes);
    file.close();
    const SanitizeResult before = decodedRun(path);
    drop(path);
    const InspectorState state = screen->notifier().value();
    ASSERT_EQ(before.isSuccess(), state.isSuccess()) << state.toString().toStdString();
    if (!before.isSuccess()) {
      EXPECT_EQ(state.failure(), before.failure());
      continue;
    }
    const SanitizeSuccess& now = state.success().result;
    const SanitizeSuccess& then = before.success();
    EXPECT_EQ(now.markdown, then.markdown);
    EXPECT_EQ(now.sourceText, then.sourceText);
    EXPECT_EQ(now.findings, then.findings);
    EXPECT_EQ(now.counts, then.counts);
    EXPECT_EQ(now.originalTokens, then.originalTokens);
    EXPECT_EQ(now.sanitizedTokens, then.sanitizedTokens);
    ASSERT_TRUE(screen->notifier().currentText().has_value());
    EXPECT_EQ(screen->notifier().currentText()->toString(), then.sourceText.toString());
  }
}

TEST_F(InspectorRealEngineTest, ALongTextFileIsCompleteOnceShown) {
  // Several hundred kilobytes: more than the panes draw, with values to
  // replace all through it and characters of every UTF-8 length.
  QByteArray text;
  int lines = 0;
  for (; text.size() < 600'000; ++lines)
    text += QStringLiteral("Zeile %1: Gr\u00FC\u00DFe \U0001F600 \u05E9\u05DC\u05D5\u05DD an user%1@example.com, Telefon 555-01%2.\r\n")
                .arg(lines)
                .arg(lines % 100, 2, 10, QLatin1Char('0'))
                .toUtf8();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();

  drop(path);
  const InspectorState state = screen->notifier().value();
  ASSERT_TRUE(state.isSuccess()) << state.toString().toStdString();
  const QString whole = QString::fromUtf8(text);
  // The pane keeps lines, not their CRLF ends.
  EXPECT_TRUE(QString(whole).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).startsWith(rawShown()));
  EXPECT_LT(rawShown().size(), whole.size()) << "only the start is drawn";

  visibleChild<QToolButton>(screen->successBody(), QStringLiteral("copyRawText"))->click();
  EXPECT_EQ(platform.clipboard->text, whole) << "the raw copy is the whole file, exactly";
  visibleChild<QPushButton>(screen->successBody(), QStringLiteral("copySanitizedMarkdown"))->click();
  EXPECT_EQ(platform.clipboard->text, state.success().result.markdown);
  EXPECT_FALSE(platform.clipboard->text->contains(QStringLiteral("user0@example.com")));
  EXPECT_TRUE(platform.clipboard->text->contains(QStringLiteral("Zeile %1:").arg(lines - 1)))
      << "the copy is the whole result, not what the pane draws";
  EXPECT_TRUE(platform.clipboard->text->contains(
      QStringLiteral("Gr\u00FC\u00DFe \U0001F600 \u05E9\u05DC\u05D5\u05DD an [EMAIL_")));

  // Saved, the file holds the engine's text byte for byte.
  const QString saved = dir.filePath(QStringLiteral("long-sanitized.md"));
  platform.dialogs->saveAnswers.enqueue(saved);
  visibleChild<QPushButton>(screen->successBody(), QStringLiteral("saveMarkdown"))->click();
  const QByteArray expected = state.success().result.markdown.toUtf8();
  QDeadlineTimer deadline(30000);
  while (QFileInfo(saved).size() < expected.size() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QFile written(saved);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll() == expected) << "the saved file is the whole result, exactly";
  EXPECT_EQ(QString::fromUtf8(expected), *platform.clipboard->text);
}

}  // namespace
}  // namespace pellorin
