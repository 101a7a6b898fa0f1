// Long results: what the preview panes draw of them, the Markdown pane's
// rendering on a worker, and the findings review's model.
#include <QTextBlock>
#include <QThreadPool>
#include <QTreeView>

#include <gtest/gtest.h>

#include "core/screens/inspector/preview_excerpt.h"
#include "core/screens/inspector/token_metrics.h"
#include "features/inspector/findings_model.h"
#include "features/inspector/findings_sheets.h"
#include "kit/views/themed_widgets.h"
#include "inspector_test_support.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using testing::settle;

QString repeated(const QString& piece, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(PreviewExcerptTest, DrawsABoundedStartWithShortParagraphs) {
  const QString line29 = repeated(QStringLiteral("a"), 29) + QLatin1Char('\n');  // 30 characters
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");                    // two UTF-16 units
  struct Case {
    const char* name;
    QString text;
    PreviewSyntax syntax;
    qsizetype from, length, limit, runLimit;
    QString shown;
    qsizetype kept;
  };
  const Case cases[] = {
      {"short text as it is", QStringLiteral("ab\ncd"), PreviewSyntax::plain, 0, -1, 100, 10, QStringLiteral("ab\ncd"), 5},
      {"cut at the last line end in the last quarter", repeated(line29, 10), PreviewSyntax::plain, 0, -1, 100, 50,
       repeated(line29, 3), 90},
      {"no line end near the limit: cut at the limit", repeated(QStringLiteral("abcdefghij"), 3) + QLatin1Char('\n'),
       PreviewSyntax::plain, 0, -1, 25, 100, repeated(QStringLiteral("abcdefghij"), 2) + QStringLiteral("abcde"), 25},
      {"a long line is broken for drawing", repeated(QStringLiteral("x"), 25), PreviewSyntax::plain, 0, -1, 100, 10,
       QStringLiteral("xxxxxxxxxx\nxxxxxxxxxx\nxxxxx"), 25},
      {"a long Markdown line becomes paragraphs", repeated(QStringLiteral("x"), 15), PreviewSyntax::markdown, 0, -1, 100,
       10, QStringLiteral("xxxxxxxxxx\n\nxxxxx"), 15},
      {"a long Markdown paragraph of short lines gets a blank line", repeated(QStringLiteral("abc\n"), 5),
       PreviewSyntax::markdown, 0, -1, 100, 10, QStringLiteral("abc\nabc\nabc\nabc\n\nabc\n"), 20},
      {"a blank line already ends the paragraph", QStringLiteral("abcdefgh\n\nabcdefgh\n"), PreviewSyntax::markdown, 0,
       -1, 100, 10, QStringLiteral("abcdefgh\n\nabcdefgh\n"), 19},
      {"never between the halves of a character", QStringLiteral("abcd") + emoji + QStringLiteral("efgh"),
       PreviewSyntax::plain, 0, -1, 5, 100, QStringLiteral("abcd"), 4},
      {"a part of the text", QStringLiteral("<p>\nbody one\n</p>"), PreviewSyntax::plain, 4, 8, 100, 100,
       QStringLiteral("body one"), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewExcerpt e = previewExcerpt(c.text, c.syntax, c.from, c.length, c.limit, c.runLimit);
    EXPECT_EQ(e.shown, c.shown);
    EXPECT_EQ(e.kept, c.kept);
    EXPECT_EQ(e.total, c.length < 0 ? c.text.size() - c.from : c.length);
  }
}

TEST(PreviewExcerptTest, AWholeShortTextIsSharedAndOnlyACutOneHasANote) {
  const QString text = QStringLiteral("one line\nanother line\n");
  const PreviewExcerpt whole = previewExcerpt(text, PreviewSyntax::markdown);
  EXPECT_EQ(whole.shown.constData(), text.constData()) << "no second copy of a text drawn whole";
  EXPECT_EQ(previewTruncationNote(whole), QString());

  const QString longText = repeated(QStringLiteral("0123456789\n"), 10'000);  // 110,000 characters
  const PreviewExcerpt cut = previewExcerpt(longText, PreviewSyntax::plain);
  EXPECT_LE(cut.shown.size(), kPreviewLimit);
  EXPECT_TRUE(longText.startsWith(cut.shown));
  EXPECT_EQ(previewTruncationNote(cut),
            QStringLiteral("Showing the first %1 of 110,000 characters; Copy and Save use the whole text.")
                .arg(formatTokenCount(cut.kept)));
}

TEST(MarkdownPaneTest, ALongerTextIsShownAtOnceAndRenderedOnAWorker) {
  MarkdownPane pane;
  const QString markdown = QStringLiteral("# Quarterly ledger\n\n") +
                           repeated(QStringLiteral("Vendor balance reviewed and approved.\n\n"), 150);
  ASSERT_GT(markdown.size(), MarkdownPane::kRenderAtOnce);
  bool rendered = false;
  QObject::connect(&pane, &MarkdownPane::renderedMarkdown, [&] { rendered = true; });
  pane.setMarkdownText(markdown);
  // Shown at once, as it stands (or already rendered, when the worker was
  // done before the pane asked for its result).
  EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Quarterly ledger")));
  ASSERT_TRUE(settle([&] { return rendered; }));
  const QTextBlock heading = pane.document()->begin();
  EXPECT_EQ(heading.text(), QStringLiteral("Quarterly ledger"));
  EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
  EXPECT_EQ(pane.document()->parent(), &pane) << "resources are still asked of the pane, which loads none";

  // A newer text wins over a rendering still under way.
  pane.setMarkdownText(markdown + QStringLiteral("\n# Later"));
  pane.setMarkdownText(QStringLiteral("short"));
  QThreadPool::globalInstance()->waitForDone();
  testing::drainEvents();
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("short"));
}

QList<RedactionFinding> manyFindings(int count) {
  const char* kinds[] = {"EMAIL", "PHONE", "EMAIL", "IPV4"};
  QList<RedactionFinding> findings;
  findings.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString kind = QString::fromLatin1(kinds[i % 4]);
    findings.append({kind, i + 1, QStringLiteral("value %1").arg(i), QStringLiteral("[%1_%2]").arg(kind).arg(i + 1)});
  }
  return findings;
}

TEST(FindingsModelTest, GroupsByKindWithCountsAndShowsEachFinding) {
  const QList<RedactionFinding> findings = manyFindings(100'000);
  FindingsModel model(findings);
  ASSERT_EQ(model.rowCount(), 3);
  const QStringList kinds = {QStringLiteral("EMAIL"), QStringLiteral("PHONE"), QStringLiteral("IPV4")};
  const QList<int> counts = {50'000, 25'000, 25'000};
  for (int g = 0; g < 3; ++g) {
    const QModelIndex group = model.index(g, FindingsModel::valueColumn);
    EXPECT_EQ(group.data().toString(), kinds[g]);
    EXPECT_EQ(model.index(g, FindingsModel::keepColumn).data().toString(), QString::number(counts[g]));
    EXPECT_EQ(model.rowCount(group), counts[g]);
    EXPECT_EQ(model.finding(group), nullptr);
  }
  // The second EMAIL is the list's third finding.
  const QModelIndex emails = model.index(0, 0);
  const QModelIndex second = model.index(1, FindingsModel::valueColumn, emails);
  EXPECT_EQ(second.data().toString(), QStringLiteral("value 2"));
  EXPECT_EQ(second.data(FindingsModel::SubtitleRole).toString(), QStringLiteral("[EMAIL_3]"));
  EXPECT_EQ(model.index(1, FindingsModel::keepColumn, emails).data().toString(), QStringLiteral("Keep"));
  EXPECT_EQ(model.parent(second), emails);
  EXPECT_EQ(model.finding(second), &findings.at(2));
  EXPECT_FALSE(model.index(50'000, 0, emails).isValid());
}

TEST(FindingsModelTest, TheReviewSheetOfAHundredThousandFindingsMakesNoWidgetPerRow) {
  QWidget window;
  window.resize(1280, 840);
  window.show();
  auto* sheet = FindingsReviewSheet::open(manyFindings(100'000), &window);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->list()->model()->rowCount(), 3);
  EXPECT_LT(sheet->findChildren<QWidget*>().size(), 100);
}

}  // namespace
}  // namespace pellorin
