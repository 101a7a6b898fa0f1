#include "kit/views/markdown_view.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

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
  for (const Row& r : rows) EXPECT_EQ(MarkdownView::escapeTagLines(r.markdown), r.escaped) << r.markdown;

  MarkdownView view(QStringLiteral("<context>\n# Title\n\nText with <b>bold</b> tag\n</context>"));
  const QString shown = view.browser()->toPlainText();
  EXPECT_TRUE(shown.startsWith("<context>")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Title"));
  // Raw HTML inside a line is text, never markup.
  EXPECT_TRUE(shown.contains("<b>bold</b>")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("</context>"));
}

}  // namespace
}  // namespace pellorin
