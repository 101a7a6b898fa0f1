#include <QRegularExpression>

#include <gtest/gtest.h>

#include "core/fallback/stub_chunker.h"
#include "shared/models/chunk_splitter.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

struct SplitCase {
  const char* name;
  const char* text;
  QList<ParsedChunk> expected;
};

TEST(ChunkSplitterTest, SplitChunks) {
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
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<ParsedChunk> got = splitChunks(QString::fromUtf8(c.text));
    ASSERT_EQ(got.size(), c.expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].index, c.expected[i].index) << i;
      EXPECT_EQ(got[i].total, c.expected[i].total) << i;
      EXPECT_EQ(got[i].body, c.expected[i].body) << i;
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
    for (int budget : {1, 8, 20, 45, 1000}) {
      SCOPED_TRACE(text.toStdString() + " / budget " + std::to_string(budget));
      const QStringList parts = stub::autoChunk(text, budget);
      const QList<ParsedChunk> chunks = splitChunks(parts.join(QStringLiteral("\n\n")));
      ASSERT_EQ(chunks.size(), parts.size());
      QString rejoined;
      for (qsizetype i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].index, i + 1);
        EXPECT_EQ(chunks[i].total, parts.size());
        rejoined += chunks[i].body;
      }
      QString squeezed = text;
      squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
      rejoined.remove(QRegularExpression(QStringLiteral("\\s")));
      EXPECT_EQ(rejoined, squeezed);
    }
  }
}

}  // namespace
}  // namespace pellorin
