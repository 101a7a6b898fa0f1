// How the result panes lay their text out: the lines the user copies, words
// and tokens kept whole, the code pane's line pitch and the block quote's
// shading and bar.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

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
// table scrolls sideways rather than cutting a word or a token.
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
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "the table is wider than the pane";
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

  // One line of the pane is 1.4 of the font's own line; the lines of a
  // wrapped block are spread alike.
  auto* plain = qobject_cast<QPlainTextDocumentLayout*>(code->document()->documentLayout());
  ASSERT_NE(plain, nullptr);
  const QTextBlock first = code->document()->begin();
  const QTextBlock second = first.next();
  const qreal lineHeight = second.layout()->lineCount() > 0 ? second.layout()->lineAt(0).height()
                                                             : QFontMetricsF(code->font()).height();
  (void)plain->blockBoundingRect(second);
  EXPECT_NEAR(plain->blockBoundingRect(second).height(), lineHeight * CodeView::kLineHeight, 1.0);
  (void)plain->blockBoundingRect(first);
  QTextLayout* wrapped = first.layout();
  ASSERT_GE(wrapped->lineCount(), 2) << "the first line must wrap in this pane";
  EXPECT_NEAR(wrapped->lineAt(1).y() - wrapped->lineAt(0).y(), lineHeight * CodeView::kLineHeight, 1.0);
  // The cursor (and a click) finds the lines where they are drawn.
  QTextCursor onSecond(second);
  const QRect at = code->cursorRect(onSecond);
  EXPECT_EQ(code->cursorForPosition(at.center()).block().blockNumber(), 1);
}

// A block quote sits on the surface colour behind a 3 px accent bar.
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
    EXPECT_EQ(shot.pixelColor(barX + MarkdownView::kQuoteBarWidth + 2, y).rgb(), c.surface.rgb()) << "the shading";
    EXPECT_EQ(shot.pixelColor(shot.width() - 16, y).rgb(), c.surface.rgb()) << "the shading's right end";
    const QTextBlock before = view->document()->begin();
    const QRectF b = view->document()->documentLayout()->blockBoundingRect(before);
    EXPECT_NE(shot.pixelColor(barX, qRound(b.center().y())).rgb(), c.accent.rgb()) << "a paragraph has no bar";
  }
}

}  // namespace
}  // namespace pellorin
