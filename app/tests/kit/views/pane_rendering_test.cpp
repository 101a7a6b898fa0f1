// How the result panes lay their text out: the lines the user copies, words
// and tokens kept whole, the code pane's line pitch and the block quote's
// shading and bar.
#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QImage>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/code_view.h"
#include "kit/views/markdown_view.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

TEST(MarkdownLineBreaks, SingleLineBreaksBecomeHardBreaksOutsideCodeAndTables) {
  struct Row {
    const char* what;
    const char* markdown;
    const char* kept;
  };
  const Row rows[] = {
      {"two lines", "Line one\nLine two", "Line one  \nLine two"},
      {"paragraphs", "One\n\nTwo", "One\n\nTwo"},
      {"last line", "One\nTwo\n", "One  \nTwo\n"},
      {"a fenced block", "```\ncode\nmore\n```\nafter", "```\ncode\nmore\n```\nafter"},
      {"a tilde fence", "~~~~\na\n~~~\nb\n~~~~\nc\nd", "~~~~\na\n~~~\nb\n~~~~\nc  \nd"},
      {"a table", "| a | b |\n|---|:-:|\n| 1 | 2 |\n\nNext\nline", "| a | b |\n|---|:-:|\n| 1 | 2 |\n\nNext  \nline"},
      {"a backslash break", "ends\\\nnext", "ends\\\nnext"},
      {"already hard", "ends  \nnext", "ends  \nnext"},
      {"Windows lines", "a\r\nb\r\n", "a  \r\nb\r\n"},
      {"an escaped tag line", "&lt;context&gt;\nBody", "&lt;context&gt;  \nBody"},
      // Inside a list a hard break would make a new numbered item (Qt's
      // importer starts a block for it): an item's lines stay joined.
      {"a list", "- one\n- two\ntext", "- one\n- two\ntext"},
      {"a wrapped numbered item", "1. A card was used for a\n   personal purchase\n2. Next",
       "1. A card was used for a\n   personal purchase\n2. Next"},
      {"a paragraph after a list", "- item\nwrapped\n\nPara\nline", "- item\nwrapped\n\nPara  \nline"},
      {"a heading after a list", "- item\n# Heading\nline one\nline two",
       "- item\n# Heading  \nline one  \nline two"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(MarkdownView::keepLineBreaks(QString::fromUtf8(r.markdown)), QString::fromUtf8(r.kept)) << r.what;
  }
}

// A text read from a Word file or a PDF: its lines must show as lines (as
// they are copied), while Markdown headings and bullets still render.
TEST(MarkdownViewTest, ShowsTheTextsLinesAsTheyAreCopied) {
  const QString text = QStringLiteral(
      "Quarterly report\nPrepared by [PERSON_1]\nAcme Ltd\n\n# Findings\n- first finding\n- second finding that\n  wraps\n\n"
      "Address line 1\nAddress line 2\n<context>\nwrapped\n</context>");
  MarkdownView view;
  view.setMarkdownText(text);
  const QStringList shown = view.document()->toPlainText().split(QLatin1Char('\n'));
  for (const char* line : {"Quarterly report", "Prepared by [PERSON_1]", "Acme Ltd", "Findings", "Address line 1",
                           "Address line 2", "<context>", "wrapped", "</context>"}) {
    EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << " is not a line of its own in:\n"
                                                         << view.document()->toPlainText().toStdString();
  }
  bool heading = false;
  int bullets = 0;
  for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
    if (b.text() == QStringLiteral("Findings")) heading = b.blockFormat().headingLevel() == 1;
    if (b.textList() != nullptr) ++bullets;
  }
  EXPECT_TRUE(heading);
  EXPECT_EQ(bullets, 2) << "a wrapped bullet is still one item";
}

// Where each of `tokens` sits in the document: true when every one of them
// lies on one line of its block.
::testing::AssertionResult tokensWhole(QTextDocument& doc, const QStringList& tokens) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (const QString& token : tokens) {
    bool found = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !found; b = b.next()) {
      const qsizetype at = b.text().indexOf(token);
      if (at < 0) continue;
      found = true;
      (void)layout->blockBoundingRect(b);  // lays the block out
      QTextLayout* lines = b.layout();
      bool whole = false;
      for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        whole = whole || (line.textStart() <= at && at + token.size() <= line.textStart() + line.textLength());
      }
      if (!whole) return ::testing::AssertionFailure() << token.toStdString() << " is broken across lines";
    }
    if (!found) return ::testing::AssertionFailure() << token.toStdString() << " is not shown";
  }
  return ::testing::AssertionSuccess();
}

// (A web address may still wrap after one of its slashes, as browsers do.)
const QStringList kTokens{QStringLiteral("jane.doe@example.com"), QStringLiteral("[PHONE_1]"),
                          QStringLiteral("customer"), QStringLiteral("[PERSON_1]"), QStringLiteral("[EMAIL_1]")};

// A table in a narrow pane: columns shrink to their longest word and the
// table scrolls sideways rather than cutting a word or a token; it scrolls
// alone, the text around it stays where it is.
TEST(MarkdownViewTest, TablesInANarrowPaneNeverBreakAWord) {
  QWidget window;
  AppTheme::apply(&window, Brightness::light, 1.0);
  auto* layout = new QVBoxLayout(&window);
  auto* view = new MarkdownView(&window);
  layout->addWidget(view);
  window.resize(300, 300);
  window.show();
  view->setMarkdownText(QStringLiteral(
      "| Name | Email | Phone | Note |\n|---|---|---|---|\n"
      "| [PERSON_1] | jane.doe@example.com | [PHONE_1] | customer |\n\n"
      "See https://portal.example.com/accounts/4711 for the customer record of [PERSON_1] at [EMAIL_1]."));
  QCoreApplication::processEvents();
  EXPECT_TRUE(tokensWhole(*view->document(), kTokens));

  QTextTable* table = nullptr;
  for (QTextFrame* frame : view->document()->rootFrame()->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(frame)) table = t;
  }
  ASSERT_NE(table, nullptr);
  ASSERT_GT(MarkdownView::tableOverflow(table), 0) << "the table is wider than the pane";
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "the pane itself does not scroll sideways";
  QAbstractTextDocumentLayout* lay = view->document()->documentLayout();
  const QTextBlock prose = view->document()->lastBlock();
  ASSERT_TRUE(prose.text().startsWith(QStringLiteral("See ")));
  const QRectF proseAtRest = lay->blockBoundingRect(prose);
  const QRectF tableAtRest = lay->frameBoundingRect(table);

  // A sideways wheel over the table moves the table, and nothing else.
  const QPointF overTable = tableAtRest.center() - QPointF(0, view->verticalScrollBar()->value());
  QWheelEvent sideways(overTable, view->viewport()->mapToGlobal(overTable), QPoint(), QPoint(-120, 0), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &sideways);
  EXPECT_GT(MarkdownView::tableOffset(table), 0);
  EXPECT_LT(lay->frameBoundingRect(table).left(), tableAtRest.left());
  EXPECT_EQ(lay->frameBoundingRect(table).width(), tableAtRest.width()) << "the columns keep their widths";
  EXPECT_EQ(lay->blockBoundingRect(prose), proseAtRest);
  EXPECT_TRUE(tokensWhole(*view->document(), kTokens));
  // Never past its last column.
  for (int i = 0; i < 50; ++i) QCoreApplication::sendEvent(view->viewport(), &sideways);
  EXPECT_EQ(MarkdownView::tableOffset(table), MarkdownView::tableOverflow(table));
  // The pane grown wide enough: the table fits, at rest.
  window.resize(1400, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(MarkdownView::tableOverflow(table), 0);
  EXPECT_EQ(MarkdownView::tableOffset(table), 0);
}

// Every header cell of a table is bold, the first one included, and every
// cell's text starts at the top of its cell.
TEST(MarkdownViewTest, TableHeadersAreBoldAndCellsStartAtTheirTop) {
  MarkdownView view;
  view.setMarkdownText(QStringLiteral("Intro\n\n| Name | Email | Note |\n|---|---|---|\n| [PERSON_1] | [EMAIL_1] | a longer note "
                                      "that wraps |\n"));
  QTextTable* table = nullptr;
  for (QTextFrame* frame : view.document()->rootFrame()->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(frame)) table = t;
  }
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->columns(), 3);
  for (int row = 0; row < table->rows(); ++row) {
    for (int column = 0; column < table->columns(); ++column) {
      SCOPED_TRACE(::testing::Message() << "cell " << row << "," << column);
      const QTextTableCell cell = table->cellAt(row, column);
      EXPECT_EQ(cell.format().verticalAlignment(), QTextCharFormat::AlignTop);
      if (row > 0) continue;
      for (auto it = cell.begin(); !it.atEnd(); ++it) {
        for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f) {
          EXPECT_GE(f.fragment().charFormat().fontWeight(), QFont::Bold) << f.fragment().text().toStdString();
        }
      }
    }
  }
}

TEST(CodeViewTest, WrapsAtWordsOnlyAndSpacesItsLines) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* code = new CodeView(&window);
  layout->addWidget(code);
  window.resize(220, 300);
  window.show();
  code->setPlainText(QStringLiteral("Contact [PERSON_1] at jane.doe@example.com or [PHONE_1], customer since 2019\n"
                                    "second line\nthird line"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(tokensWhole(*code->document(), kTokens.mid(0, 4)));

  // Line height 1.4 as style sheets mean it: lines 1.4 times the font's
  // size apart (not 1.4 of the font's own, taller line); the lines of a
  // wrapped block are spread alike.
  auto* plain = qobject_cast<QPlainTextDocumentLayout*>(code->document()->documentLayout());
  ASSERT_NE(plain, nullptr);
  const QTextBlock first = code->document()->begin();
  const QTextBlock second = first.next();
  const qreal pitch = QFontInfo(code->document()->defaultFont()).pixelSize() * 1.4;
  (void)plain->blockBoundingRect(second);
  EXPECT_NEAR(plain->blockBoundingRect(second).height(), pitch, 1.0);
  (void)plain->blockBoundingRect(first);
  QTextLayout* wrapped = first.layout();
  ASSERT_GE(wrapped->lineCount(), 2) << "the first line must wrap in this pane";
  EXPECT_NEAR(wrapped->lineAt(1).y() - wrapped->lineAt(0).y(), pitch, 1.0);
  EXPECT_GE(pitch, wrapped->lineAt(0).height()) << "lines never overlap";
  // The cursor (and a click) finds the lines where they are drawn.
  QTextCursor onSecond(second);
  const QRect at = code->cursorRect(onSecond);
  EXPECT_EQ(code->cursorForPosition(at.center()).block().blockNumber(), 1);
}

// The Markdown pane sets its lines 1.4 times their text's size apart: the
// body's 14 px lines 19.6 px apart, a heading's 22 px lines 30.8 px.
TEST(MarkdownViewTest, LinesAreSetOnePointFourTimesTheirSizeApart) {
  QWidget window;
  AppTheme::apply(&window, Brightness::light, 1.0);
  auto* layout = new QVBoxLayout(&window);
  auto* view = new MarkdownView(&window);
  layout->addWidget(view);
  window.resize(240, 400);
  window.show();
  view->setMarkdownText(QStringLiteral("# A heading long enough to wrap in the pane\n\nFirst line\nSecond line\nThird line "
                                      "that is long enough to wrap in this narrow pane"));
  QCoreApplication::processEvents();
  QAbstractTextDocumentLayout* lay = view->document()->documentLayout();
  const struct {
    const char* starts;
    double size;
  } rows[] = {{"A heading", 22}, {"Third line", 14}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.starts);
    QTextBlock block = view->document()->begin();
    while (block.isValid() && !block.text().startsWith(QLatin1String(row.starts))) block = block.next();
    ASSERT_TRUE(block.isValid());
    (void)lay->blockBoundingRect(block);
    ASSERT_GE(block.layout()->lineCount(), 2);
    for (int i = 1; i < block.layout()->lineCount(); ++i) {
      EXPECT_NEAR(block.layout()->lineAt(i).y() - block.layout()->lineAt(i - 1).y(), row.size * 1.4, 1.0);
    }
  }
}

// A block quote sits on a shade that shows on the pane, behind a 3 px
// accent bar, in both themes.
TEST(MarkdownViewTest, BlockQuotesAreShadedBehindAnAccentBar) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
    const AppColors& c = AppColors::of(brightness);
    QWidget window;
    AppTheme::apply(&window, brightness, 1.0);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new MarkdownView(&window);
    view->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; border: none; padding: 0; }")
                            .arg(c.background.name()));
    layout->addWidget(view);
    window.resize(480, 300);
    window.show();
    view->setMarkdownText(QStringLiteral("Before\n\n> Reviewed on-device.\n\nAfter"));
    QCoreApplication::processEvents();
    QTextBlock quote;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
      if (b.text().startsWith(QStringLiteral("Reviewed"))) quote = b;
    }
    ASSERT_TRUE(quote.isValid());
    EXPECT_GT(quote.blockFormat().intProperty(QTextFormat::BlockQuoteLevel), 0);
    const QRectF r = view->document()->documentLayout()->blockBoundingRect(quote);
    const QImage shot = view->viewport()->grab().toImage();
    const int y = qRound(r.center().y());
    const int barX = qRound(view->document()->documentMargin()) + 1;
    EXPECT_EQ(shot.pixelColor(barX, y).rgb(), c.accent.rgb()) << "the bar";
    const QColor shade = MarkdownView::quoteShade(c);
    EXPECT_EQ(shot.pixelColor(barX + MarkdownView::kQuoteBarWidth + 2, y).rgb(), shade.rgb()) << "the shading";
    EXPECT_EQ(shot.pixelColor(shot.width() - 16, y).rgb(), shade.rgb()) << "the shading's right end";
    // Seen apart from the pane, and the text still reads on it.
    EXPECT_GE(contrastRatio(shade, c.background), 1.12) << shade.name().toStdString();
    EXPECT_GE(contrastRatio(shade, c.text), kTextContrast);
    const QTextBlock before = view->document()->begin();
    const QRectF b = view->document()->documentLayout()->blockBoundingRect(before);
    EXPECT_NE(shot.pixelColor(barX, qRound(b.center().y())).rgb(), c.accent.rgb()) << "a paragraph has no bar";
  }
}

}  // namespace
}  // namespace pellorin
