// Long results: what the preview panes draw of them, a bounded start cut
// where a reader expects a break.
#include <gtest/gtest.h>

#include "core/screens/inspector/preview_excerpt.h"
#include "core/screens/inspector/token_metrics.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Appends `piece` to itself `times` times; a count of zero or less gives an empty string.
QString repeated(const QString& piece, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Each row sets the range (`from`, `length`, where -1 means to the end), the character `limit` and
// the `runLimit` at which a line is broken for drawing. `shown` is what is drawn and `kept` is how
// many source characters it covers.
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
  // Worked row two: ten 30-character lines make 300 characters with line ends at 30, 60, 90 and so
  // on. Under a limit of 100, the last line end in the last quarter (75 to 100) is at 90, so three
  // lines are kept. In the emoji row, a limit of 5 would split the pair at 4 and 5, so the cut
  // steps back to 4.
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
    // `kept` counts source characters, not inserted breaks: 25 x's drawn as three runs with two
    // added newlines still keep 25.
    const PreviewExcerpt e = previewExcerpt(c.text, c.syntax, c.from, c.length, c.limit, c.runLimit);
    EXPECT_EQ(e.shown, c.shown);
    EXPECT_EQ(e.kept, c.kept);
    // With `length` -1, the total runs from `from` to the end (5 for "ab\ncd"); otherwise it is
    // `length` (8 for the tag row).
    EXPECT_EQ(e.total, c.length < 0 ? c.text.size() - c.from : c.length);
  }
}

TEST(PreviewExcerptTest, AWholeShortTextIsSharedAndOnlyACutOneHasANote) {
  const QString text = QStringLiteral("one line\nanother line\n");
  // Only the text and syntax are passed, so the limits take their defaults. Both texts here are
  // checked against those defaults.
  const PreviewExcerpt whole = previewExcerpt(text, PreviewSyntax::markdown);
  EXPECT_EQ(whole.shown.constData(), text.constData()) << "no second copy of a text drawn whole";
  EXPECT_EQ(previewTruncationNote(whole), QString());

  const QString longText = repeated(QStringLiteral("0123456789\n"), 10'000);  // 110,000 characters
  const PreviewExcerpt cut = previewExcerpt(longText, PreviewSyntax::plain);
  // 110,000 characters is more than the preview limit, so the text is cut, and the cut is a prefix
  // of the text.
  EXPECT_LE(cut.shown.size(), kPreviewLimit);
  EXPECT_TRUE(longText.startsWith(cut.shown));
  // The note gives `kept` through formatTokenCount and the total with a thousands separator.
  EXPECT_EQ(previewTruncationNote(cut),
            QStringLiteral("Showing the first %1 of 110,000 characters; Copy and Save use the whole text.")
                .arg(formatTokenCount(cut.kept)));
}

}  // namespace
}  // namespace pellorin
