#include "kit/views/markdown_view.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

TEST(MarkdownView, ShowsLinesThatAreOneTagAsText) {
  struct Row {
    const char* markdown;
    const char* escaped;
  };
  const Row rows[] = {
      {"<context>\nBody\n</context>", "&lt;context&gt;\nBody\n&lt;/context&gt;"},
      {"<part_1_of_3>\nx", "&lt;part_1_of_3&gt;\nx"},
      {"<context> and more", "<context> and more"},
      {"  <context>", "  <context>"},
      {"<1bad>", "<1bad>"},
      {"<a-b_c>", "&lt;a-b_c&gt;"},
  };
  for (const Row& r : rows) EXPECT_EQ(MarkdownView::escapeLoneTags(r.markdown), r.escaped) << r.markdown;

  MarkdownView view;
  view.setMarkdownText(QStringLiteral("<context>\n# Title\n\nText with <b>bold</b> tag\n</context>"));
  const QString shown = view.toPlainText();
  EXPECT_TRUE(shown.startsWith("<context>")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Title"));
  // Raw HTML inside a line is text, never markup.
  EXPECT_TRUE(shown.contains("<b>bold</b>")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("</context>"));
}

TEST(MarkdownPaneTest, LoadsNothingFollowsNoLinkAndShowsLoneTagsAsText) {
  MarkdownView pane;
  pane.setMarkdownText(QStringLiteral("<context>\n![x](https://tracker.example/p.png) [link](https://a.example)\n"
                                      "<b>bold?</b>\n</context>"));
  EXPECT_FALSE(pane.openLinks());
  EXPECT_FALSE(pane.openExternalLinks());
  QTextBrowser& browser = pane;  // loadResource is public on the base
  EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://tracker.example/p.png")))
                   .isValid());
  const QString shown = pane.toPlainText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("<context>"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("</context>")));
  EXPECT_EQ(MarkdownView::escapeLoneTags(QStringLiteral("<part_1_of_2>\nx <b>\n")),
            QStringLiteral("&lt;part_1_of_2&gt;\nx <b>\n"));
}

TEST(MarkdownPaneTest, ALongerTextIsShownAtOnceAndRenderedOnAWorker) {
  MarkdownView pane;
  const QString markdown = QStringLiteral("# Quarterly ledger\n\n") +
                           QStringLiteral("Vendor balance reviewed and approved.\n\n").repeated(150);
  ASSERT_GT(markdown.size(), MarkdownView::kRenderAtOnce);
  bool rendered = false;
  QObject::connect(&pane, &MarkdownView::renderedMarkdown, [&] { rendered = true; });
  pane.setMarkdownText(markdown);
  // Shown at once, as it stands (or already rendered, when the worker was
  // done before the pane asked for its result).
  EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Quarterly ledger")));
  ASSERT_TRUE(testing::waitUntil([&] { return rendered; }));
  const QTextBlock heading = pane.document()->begin();
  EXPECT_EQ(heading.text(), QStringLiteral("Quarterly ledger"));
  EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
  EXPECT_EQ(pane.document()->parent(), &pane) << "resources are still asked of the pane, which loads none";

  // A newer text wins over a rendering still under way.
  pane.setMarkdownText(markdown + QStringLiteral("\n# Later"));
  pane.setMarkdownText(QStringLiteral("short"));
  QThreadPool::globalInstance()->waitForDone();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("short"));
}

}  // namespace
}  // namespace pellorin
