/*
 * Checks chunk_text and chunk_and_join against hand-worked cases. One table of texts, budgets and
 * expected chunks drives two parameterized tests: one compares the chunk list, the other compares
 * the single joined string and chunk count that chunk_and_join returns. The helpers wrap and
 * wrapped build the expected part tags, and joined rebuilds the pipeline's form by putting a blank
 * line between chunks. Separate tests cover context wrappers, a multi-megabyte text, tokenizer
 * codes 0 to 2, counter errors passed through chunk_text_with, and tag_chunk_parts on its own.
 */
#include "tokens/chunk_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellorin {
namespace {

// Tokenizer code used for every table case. The count_tokens tests show that codes 3, 100, 254 and
// 255 all count ceil(characters / 4), so the budgets in the table are in those units.
constexpr std::uint8_t kEstimate = 255;
using Chunks = std::vector<std::string>;

// The tag string already ends in ">", so the opening and closing tags both reuse it. For example,
// wrap(1, 2, "x") gives "<part_1_of_2>\nx\n</part_1_of_2>".
std::string wrap(std::size_t i, std::size_t n, const std::string& chunk) {
  const std::string tag = "part_" + std::to_string(i) + "_of_" + std::to_string(n) + ">";
  return "<" + tag + "\n" + chunk + "\n</" + tag;
}

// Parts are numbered from 1, and n is the size of the whole list, so three chunks become
// part_1_of_3 to part_3_of_3. Cases whose text is not cut keep their plain, untagged expectation
// instead.
Chunks wrapped(const Chunks& plain) {
  Chunks out;
  for (std::size_t i = 0; i < plain.size(); ++i) out.push_back(wrap(i + 1, plain.size(), plain[i]));
  return out;
}

// The name becomes the test-name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P, so
// it must be a valid gtest name: letters, digits and underscores only.
struct ChunkCase {
  const char* name;
  std::string text;
  std::uint32_t budget;
  Chunks expected;  // already wrapped where the text is cut
};

class ChunkTextTest : public ::testing::TestWithParam<ChunkCase> {};

// Puts "\n\n" only between chunks, never before the first. A single chunk comes back unchanged,
// and an empty list gives "".
std::string joined(const Chunks& chunks) {
  std::string out;
  for (std::size_t i = 0; i < chunks.size(); ++i) out += (i > 0 ? "\n\n" : "") + chunks[i];
  return out;
}

TEST_P(ChunkTextTest, CutsAndWraps) {
  const ChunkCase& c = GetParam();
  auto chunks = chunk_text(c.text, c.budget, kEstimate);
  // ASSERT stops the test before the dereference below when the call failed, and it prints the
  // error's message.
  ASSERT_TRUE(chunks.has_value()) << chunks.error().message;
  EXPECT_EQ(*chunks, c.expected);
}

// The pipeline's form: the same chunks, joined in one string.
TEST_P(ChunkTextTest, JoinsAsThePipelineReturnsThem) {
  const ChunkCase& c = GetParam();
  auto chunked = chunk_and_join(c.text, c.budget, kEstimate);
  ASSERT_TRUE(chunked.has_value()) << chunked.error().message;
  // Both the text and the count must agree with the table, so chunk_and_join cannot cut
  // differently from chunk_text.
  EXPECT_EQ(chunked->text, joined(c.expected));
  EXPECT_EQ(chunked->count, c.expected.size());
}

// With the character estimate a unit of n characters counts ceil(n / 4) and
// the separator "\n\n" counts 1.
INSTANTIATE_TEST_SUITE_P(
    Examples, ChunkTextTest,
    ::testing::Values(
        ChunkCase{"within_budget_is_one_untagged_chunk", "Short text. Stays.", 100, {"Short text. Stays."}},
        ChunkCase{"exactly_the_budget_is_not_cut", "12345678", 2, {"12345678"}},
        ChunkCase{"white_space_only_is_returned_as_is", " \n\n\t ", 0, {" \n\n\t "}},
        ChunkCase{"empty_text", "", 0, {""}},
        ChunkCase{"greedy_packing", "One. Two. Three. Four. Five.", 6,
                  wrapped({"One. \n\nTwo. ", "Three. \n\nFour. ", "Five."})},
        ChunkCase{"budget_zero_acts_as_one_chunk_per_sentence", "One. Two. Three.", 0,
                  wrapped({"One. ", "Two. ", "Three."})},
        ChunkCase{"heading_starts_a_unit", "Text.\n# Title\nMore.", 1, wrapped({"Text.\n", "# Title\nMore."})},
        ChunkCase{"second_level_heading_starts_a_unit", "Text.\n  ## Title\nMore.", 1,
                  wrapped({"Text.\n", "  ## Title\nMore."})},
        ChunkCase{"third_level_heading_does_not", "Text.\n### Title\nMore.", 1, wrapped({"Text.\n### Title\nMore."})},
        ChunkCase{"hash_without_space_does_not", "Text.\n#Title\nMore.", 1, wrapped({"Text.\n#Title\nMore."})},
        ChunkCase{"heading_after_blank_lines_joins_them", "\n\n# Title\nBody.", 1, wrapped({"# Title\nBody."})},
        ChunkCase{"abbreviation_with_space_cuts", "Mr. A came.", 1, wrapped({"Mr. ", "A came."})},
        ChunkCase{"decimal_number_does_not_cut", "Pi is 3.14 today.", 1, wrapped({"Pi is 3.14 today."})},
        ChunkCase{"line_break_after_mark_does_not_cut", "end.\nNext one here", 1,
                  wrapped({"end.\nNext one here"})},
        ChunkCase{"question_and_exclamation_cut", "Why? Yes! Done.", 1, wrapped({"Why? ", "Yes! ", "Done."})},
        ChunkCase{"paragraphs_split_and_blank_ones_dropped", "Alpha beta\n\n\n\nGamma delta", 1,
                  wrapped({"Alpha beta", "Gamma delta"})},
        ChunkCase{"long_sentence_stays_whole", "Thisisonesentencewithoutanybreak at all", 2,
                  wrapped({"Thisisonesentencewithoutanybreak at all"})},
        ChunkCase{"units_fitting_one_chunk_are_still_tagged", "ab\n\n\n\n\n\n\n\n\n\ncd", 3,
                  wrapped({"ab\n\ncd"})}),
    [](const auto& info) { return std::string(info.param.name); });

// "<context>\nFirst sentence here. " is 31 characters, so it counts ceil(31 / 4) = 8 and fills the
// budget exactly. Adding the separator and the 22-character second sentence would cost 8 + 1 + 6,
// so the text is cut there. The wrapper lines stay attached to the first and last sentences.
TEST(ChunkText, ContextWrapperLandsInFirstAndLastChunk) {
  const std::string text = "<context>\nFirst sentence here. Second sentence here. Third sentence here.\n</context>\n";
  auto chunks = chunk_text(text, 8, kEstimate);
  ASSERT_TRUE(chunks.has_value());
  EXPECT_EQ(*chunks, wrapped({"<context>\nFirst sentence here. ", "Second sentence here. ",
                              "Third sentence here.\n</context>\n"}));
}

// "Alpha one. " costs ceil(11 / 4) = 3 and "Beta two." costs 3. With the separator the total is 7,
// which exceeds 3, so there are two parts. The trailing space stays inside the first tag.
TEST(ChunkText, TwoChunksJoinAsThePipelineShowsThem) {
  auto chunks = chunk_text("Alpha one. Beta two.", 3, kEstimate);
  ASSERT_TRUE(chunks.has_value());
  ASSERT_EQ(chunks->size(), 2u);
  EXPECT_EQ((*chunks)[0] + "\n\n" + (*chunks)[1],
            "<part_1_of_2>\nAlpha one. \n</part_1_of_2>\n\n<part_2_of_2>\nBeta two.\n</part_2_of_2>");
}

// A text of megabytes is given back while its chunks are written: every
// chunk must still come out as chunk_text cuts it, to the last one.
TEST(ChunkText, LongTextJoinsAsItsChunks) {
  std::string text;
  // The loop stops once the text reaches 6 << 20 = 6,291,456 bytes. Every seventh sentence adds a
  // paragraph break and every 500th adds a second-level heading, including sentence 0, so the text
  // mixes all the unit kinds.
  for (std::size_t i = 0; text.size() < (6u << 20); ++i) {
    text += "Sentence number " + std::to_string(i) + " goes on a while. ";
    if (i % 7 == 0) text += "\n\n";
    if (i % 500 == 0) text += "## Heading " + std::to_string(i) + "\n";
  }
  text += "The end.";
  auto chunks = chunk_text(text, 3000, kEstimate);
  ASSERT_TRUE(chunks.has_value());
  auto chunked = chunk_and_join(text, 3000, kEstimate);
  ASSERT_TRUE(chunked.has_value());
  EXPECT_EQ(chunked->count, chunks->size());
  // Because this is EXPECT_TRUE on ==, a failure reports only the expression and not two strings
  // of megabytes.
  EXPECT_TRUE(chunked->text == joined(*chunks));
}

// Under codes 0, 1 and 2, the same sentence pair at budget 8 must cut at the same place. This
// shows that chunking uses the chosen vocabulary's counts without changing the result for this
// text.
TEST(ChunkText, RealVocabulariesCutToo) {
  for (const std::uint8_t code : {0, 1, 2}) {
    auto chunks = chunk_text("The first sentence is here. The second one follows it.", 8, code);
    ASSERT_TRUE(chunks.has_value()) << int(code) << ": " << chunks.error().message;
    EXPECT_EQ(*chunks, wrapped({"The first sentence is here. ", "The second one follows it."})) << int(code);
  }
}

// The counter fails on its n-th call: 1 = the whole text, 2 and 3 = the
// first two units, 4 = the separator (counted before the second unit is
// placed).
TEST(ChunkText, CountingErrorsEndTheCall) {
  // The two error kinds alternate across the rows. Because of this, the check on kind shows that
  // chunk_text_with returns the counter's own error rather than one of its own.
  struct Row {
    int fail_on_call;
    EngineErrorKind kind;
  };
  for (const Row row : {Row{1, EngineErrorKind::TokenizerVocabMissing}, Row{2, EngineErrorKind::Internal},
                        Row{3, EngineErrorKind::TokenizerVocabMissing}, Row{4, EngineErrorKind::Internal}}) {
    int calls = 0;
    // This counter counts bytes rather than estimated tokens. The whole text is 16 bytes, which is
    // over the budget of 4, so the text must be split and the per-unit and separator calls are
    // reached.
    auto counter = [&](std::string_view t) -> Expected<std::uint32_t> {
      if (++calls == row.fail_on_call) return engine_error(row.kind, "counter failed");
      return static_cast<std::uint32_t>(t.size());
    };
    // chunk_text_with takes the counting function directly, in place of a tokenizer code.
    auto chunks = chunk_text_with("One. Two. Three.", 4, counter);
    ASSERT_FALSE(chunks.has_value()) << "call " << row.fail_on_call;
    EXPECT_EQ(chunks.error().kind, row.kind);
  }
}

// An empty chunk still gets both line breaks around it, and an empty list yields no chunks rather
// than an error.
TEST(TagChunkParts, NumbersEveryChunk) {
  EXPECT_EQ(tag_chunk_parts({"a", "", "c"}),
            (Chunks{"<part_1_of_3>\na\n</part_1_of_3>", "<part_2_of_3>\n\n</part_2_of_3>",
                    "<part_3_of_3>\nc\n</part_3_of_3>"}));
  EXPECT_TRUE(tag_chunk_parts({}).empty());
}

}  // namespace
}  // namespace pellorin
