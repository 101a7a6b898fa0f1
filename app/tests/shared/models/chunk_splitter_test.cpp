/*
 * Checks two readers of part-wrapped text against one table, so they must agree case by case.
 * splitChunks reads the text back into numbered bodies, and locateChunks finds the same parts as
 * byte spans in UTF-8. A second test joins the output of stub::autoChunk with blank lines and
 * feeds it back through splitChunks at several budgets. It checks the numbering and that only
 * white space is lost.
 */
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "core/fallback/stub_chunker.h"
#include "shared/models/chunk_splitter.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// One row: a label for SCOPED_TRACE, the input as UTF-8 bytes, and the expected parts as index,
// total and trimmed body.
struct SplitCase {
  const char* name;
  const char* text;
  QList<ParsedChunk> expected;
};

TEST(ChunkSplitterTest, SplitChunks) {
  // The rows fix the reading rules. Text with no wrapper is one trimmed 1-of-1 part, and text
  // outside wrappers is dropped. A part closes only at a tag with its own index and total. The
  // largest total read wins, and zero totals become the count of parts found. An index too large
  // to parse takes the next number in order. Malformed tags are skipped. A part opened but never
  // closed is dropped, and the single closed part left comes back as 1 of 1.
  const SplitCase cases[] = {
      {"no wrapper", "  plain text \n", {{1, 1, QStringLiteral("plain text")}}},
      {"one wrapper drops the outside", "intro <part_1_of_1>\nbody\n</part_1_of_1> outro",
       {{1, 1, QStringLiteral("body")}}},
      {"three parts",
       "<part_1_of_3>\na\n</part_1_of_3>\n\n<part_2_of_3>\nb\n</part_2_of_3>\n\n<part_3_of_3>\nc\n</part_3_of_3>",
       {{1, 3, QStringLiteral("a")}, {2, 3, QStringLiteral("b")}, {3, 3, QStringLiteral("c")}}},
      {"mismatched closing tag does not close",
       "<part_1_of_2>\na\n</part_2_of_2> <part_1_of_2>b</part_1_of_2><part_2_of_2>c</part_2_of_2>",
       {{1, 2, QStringLiteral("a\n</part_2_of_2> <part_1_of_2>b")}, {2, 2, QStringLiteral("c")}}},
      {"largest total wins", "<part_1_of_2>a</part_1_of_2><part_2_of_5>b</part_2_of_5>",
       {{1, 5, QStringLiteral("a")}, {2, 5, QStringLiteral("b")}}},
      {"zero totals count the chunks", "<part_1_of_0>a</part_1_of_0><part_2_of_0>b</part_2_of_0>",
       {{1, 2, QStringLiteral("a")}, {2, 2, QStringLiteral("b")}}},
      {"unparsable index counts on", "<part_99999999999_of_2>a</part_99999999999_of_2><part_2_of_2>b</part_2_of_2>",
       {{1, 2, QStringLiteral("a")}, {2, 2, QStringLiteral("b")}}},
      {"accents, emoji and right-to-left bodies",
       "<part_1_of_2>\n\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\n</part_1_of_2><part_2_of_2>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</part_2_of_2>",
       {{1, 2, QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80")},
        {2, 2, QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")}}},
      {"wide white space trimmed, other wide characters kept",
       "\xC2\xA0\xE3\x80\x80\xE2\x80\x83x\xC2\xA0y\xE2\x80\xA8\xF0\x9F\x98\x80\xE3\x80\x80",
       {{1, 1, QString::fromUtf8("x\xC2\xA0y\xE2\x80\xA8\xF0\x9F\x98\x80")}}},
      {"only white space", " \xC2\xA0\n", {{1, 1, QString()}}},
      {"tags that do not read as tags",
       "<part_ <part_x_of_1> <part_1_of_> <part_1_of_2 <part_1_of_2>a</part_1_of_2><part_2_of_2>b</part_2_of_2> <part_3",
       {{1, 2, QStringLiteral("a")}, {2, 2, QStringLiteral("b")}}},
      {"unclosed part is no part", "<part_1_of_2>\na <part_2_of_2>b</part_2_of_2>", {{1, 1, QStringLiteral("b")}}},
      {"blank lines around bodies and an empty body",
       "<part_1_of_2>\n\n\xC3\xA9\n</part_1_of_2><part_2_of_2>\n</part_2_of_2>",
       {{1, 2, QString::fromUtf8("\xC3\xA9")}, {2, 2, QString()}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is decoded to QString for splitChunks, while the raw bytes below go to
    // locateChunks.
    const QList<ParsedChunk> got = splitChunks(QString::fromUtf8(c.text));
    ASSERT_EQ(got.size(), c.expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].index, c.expected[i].index) << i;
      EXPECT_EQ(got[i].total, c.expected[i].total) << i;
      EXPECT_EQ(got[i].body, c.expected[i].body) << i;
    }
    // The same text held as UTF-8 gives the same parts, found in bytes.
    const QByteArrayView utf8(c.text);
    // Spans are byte offsets into the UTF-8 input. Each decoded slice must equal the trimmed body,
    // so locateChunks trims in bytes just as splitChunks trims in characters.
    const QList<ChunkSpan> spans = locateChunks(utf8);
    ASSERT_EQ(spans.size(), c.expected.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].index, c.expected[i].index) << i;
      EXPECT_EQ(spans[i].total, c.expected[i].total) << i;
      EXPECT_EQ(QString::fromUtf8(utf8.sliced(spans[i].from, spans[i].length)), c.expected[i].body) << i;
    }
  }
}

// What the fallback chunker wraps, splitChunks reads back: every part, in
// order, with the right numbers, and no text lost but the blanks at the
// cut points.
TEST(ChunkSplitterTest, RoundTripWithTheFallbackChunker) {
  const QString texts[] = {
      QStringLiteral("# Title\nFirst sentence. Second one! Third?\n\nNew paragraph here. And more.\n## Sub\nEnd."),
      QStringLiteral("One. Two. Three. Four. Five. Six. Seven. Eight."),
      QStringLiteral("No cut places at all in this single long sentence"),
  };
  for (const QString& text : texts) {
    // Each text is chunked at every budget, from 1 up to 1000, in whatever unit autoChunk counts.
    for (int budget : {1, 8, 20, 45, 1000}) {
      SCOPED_TRACE(text.toStdString() + " / budget " + std::to_string(budget));
      const QStringList parts = stub::autoChunk(text, budget);
      // The parts are joined with a blank line, the same form as the three-part row above, and
      // must come back one chunk per part.
      const QList<ParsedChunk> chunks = splitChunks(parts.join(QStringLiteral("\n\n")));
      ASSERT_EQ(chunks.size(), parts.size());
      QString rejoined;
      for (qsizetype i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].index, i + 1);
        EXPECT_EQ(chunks[i].total, parts.size());
        rejoined += chunks[i].body;
      }
      // All white space is removed from both sides before comparing, since the chunker may drop
      // blanks at cut points and splitChunks trims each body.
      QString squeezed = text;
      squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
      rejoined.remove(QRegularExpression(QStringLiteral("\\s")));
      EXPECT_EQ(rejoined, squeezed);
    }
  }
}

}  // namespace
}  // namespace pellorin
