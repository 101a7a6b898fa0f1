#include "kit/views/markdown_view.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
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
  // A blank image, never nothing: nothing would make Qt fetch the name itself.
  EXPECT_EQ(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://tracker.example/p.png")))
                .value<QImage>()
                .size(),
            QSize(1, 1));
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
  testing::drainEvents();
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("short"));
}

// Headings 22, 18 and 16 semibold over a body of 14, also under a window
// style sheet that sets every widget's text size, and also when the text is
// long enough to be rendered on a worker.
TEST(MarkdownViewTest, HeadingsTakeTheirOwnSizes) {
  const QString markdown = QStringLiteral("# One\n\n## Two\n\n### Three\n\nBody text.\n\n");
  for (const bool worker : {false, true}) {
    SCOPED_TRACE(worker ? "rendered on a worker" : "rendered at once");
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { font-size: 14px; }"));
    auto* view = new MarkdownView(&window);
    window.show();
    bool rendered = false;
    QObject::connect(view, &MarkdownView::renderedMarkdown, [&] { rendered = true; });
    const QString text = worker ? markdown + QStringLiteral("More body text.\n\n").repeated(300) : markdown;
    ASSERT_EQ(text.size() > MarkdownView::kRenderAtOnce, worker);
    view->setMarkdownText(text);
    if (worker) {
      ASSERT_TRUE(testing::waitUntil([&] { return rendered; }));
    }
    const std::pair<const char*, int> rows[] = {{"One", 22}, {"Two", 18}, {"Three", 16}, {"Body text.", 14}};
    QTextBlock block = view->document()->begin();
    for (const auto& [line, pixels] : rows) {
      ASSERT_TRUE(block.isValid()) << line;
      EXPECT_EQ(block.text(), QString::fromUtf8(line));
      const QFont font = block.begin().fragment().charFormat().font();
      EXPECT_EQ(font.pixelSize(), pixels) << line;
      EXPECT_EQ(font.weight() == QFont::DemiBold, pixels > 14) << line;
      block = block.next();
    }
  }
}

// Code sits on the surface colour of the window's theme, also after the
// theme changes and when the view was filled before it joined its window.
TEST(MarkdownViewTest, CodeFollowsTheWindowsTheme) {
  auto codeBackground = [](const MarkdownView& view) {
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == QStringLiteral("[EMAIL_1]")) return it.fragment().charFormat().background().color();
      }
    }
    return QColor();
  };
  const QString markdown = QStringLiteral("Write to `[EMAIL_1]` today.");
  QWidget window;
  AppTheme::apply(&window, Brightness::light, 1.0);
  auto* view = new MarkdownView(&window);
  view->setMarkdownText(markdown);
  window.show();
  EXPECT_EQ(codeBackground(*view), AppColors::of(Brightness::light).surface);
  AppTheme::apply(&window, Brightness::dark, 1.0);
  EXPECT_EQ(codeBackground(*view), AppColors::of(Brightness::dark).surface);

  MarkdownView orphan;
  orphan.setMarkdownText(markdown);
  QWidget dark;
  AppTheme::apply(&dark, Brightness::dark, 1.0);
  auto* layout = new QVBoxLayout(&dark);
  layout->addWidget(&orphan);
  dark.show();
  EXPECT_EQ(codeBackground(orphan), AppColors::of(Brightness::dark).surface);
  layout->removeWidget(&orphan);
  orphan.setParent(nullptr);
}

}  // namespace
}  // namespace pellorin
