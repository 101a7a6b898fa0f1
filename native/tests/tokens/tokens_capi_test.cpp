// The built-in vocabularies as the application reaches them: through the
// shared library's C interface.
#include <gtest/gtest.h>

#include "capi_fixture.h"

namespace {

using pellorin_test::Result;
using pellorin_test::sanitize_text;

TEST(TokenCountingThroughTheLibrary, EveryVocabularyIsBuiltIn) {
  struct Row {
    uint8_t code;
    uint32_t tokens;
  };
  // "hello <EOT> world": "<EOT>" is one added token of code 2 and plain text
  // for the OpenAI encodings.
  for (const Row row : {Row{0, 6}, Row{1, 6}, Row{2, 4}, Row{255, 5}}) {
    Result r = sanitize_text("hello <EOT> world", [&](SanitizeRequestFfi& q) { q.tokenizer = row.code; });
    EXPECT_EQ(r.status, 0) << int(row.code);
    EXPECT_EQ(r.original_tokens, row.tokens) << int(row.code);
    EXPECT_EQ(r.sanitized_tokens, row.tokens) << int(row.code);
  }
}

TEST(TokenCountingThroughTheLibrary, ChunksAreMeasuredInTheChosenVocabulary) {
  for (const uint8_t code : {0, 1, 2}) {
    Result r = sanitize_text("The first sentence is here. The second one follows it.", [&](SanitizeRequestFfi& q) {
      q.tokenizer = code;
      q.autoChunk = 1;
      q.chunkBudget = 8;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.chunk_count, 2u) << int(code);
    EXPECT_EQ(r.markdown,
              "<part_1_of_2>\nThe first sentence is here. \n</part_1_of_2>\n\n"
              "<part_2_of_2>\nThe second one follows it.\n</part_2_of_2>")
        << int(code);
  }
}

}  // namespace
