/*
 * Checks count_tokens across tokenizer codes. Codes 3, 100, 254 and 255 all fall back to a
 * ceil(characters / 4) estimate. Codes 0, 1 and 2 must match reference counts and must count
 * malformed UTF-8 the same as its lossy decoding. Further tests check that each rank encoding is
 * built once even when several threads request it at the same time, and that
 * tokenizer_bpe_tls_init parses the byte-level definition once per thread.
 */
#include "tokens/count_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tokens/openai_encodings.h"
#include "tokens/tokenizer_slots.h"

namespace pellorin {
namespace {

struct EstimateCase {
  std::string text;
  std::uint32_t expected;
};

TEST(CountTokens, EstimateIsCeilingOfCharactersOverFour) {
  // Characters are counted, not bytes. Four 2-byte letters count 1, not 2, and the last row is
  // four 4-byte characters plus "x": 5 characters, so ceil(5 / 4) = 2.
  const EstimateCase cases[] = {
      {"", 0},
      {"a", 1},
      {"abcd", 1},
      {"abcde", 2},
      {"abcdefgh", 2},
      {"abcdefghi", 3},
      {"\xd0\x96\xd0\x96\xd0\x96\xd0\x96", 1},              // four Cyrillic letters, 8 bytes
      {"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe7\xac\xa6", 1},  // four CJK letters, 12 bytes
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80x", 2},
  };
  for (const std::uint8_t code : {3, 100, 254, 255}) {
    for (const EstimateCase& c : cases) {
      auto n = count_tokens(c.text, code);
      ASSERT_TRUE(n.has_value());
      EXPECT_EQ(*n, c.expected) << "code " << int(code) << " text \"" << c.text << "\"";
    }
  }
}

// Reference counts of npm tiktoken 1.0.22 (codes 0, 1, ordinary encoding)
// and of the reference tokenizer library on the built-in definition (code 2,
// no special tokens).
struct VocabularyCase {
  std::string text;
  std::uint32_t cl100k, o200k, claude;
};

TEST(CountTokens, VocabulariesMatchTheirReferences) {
  const VocabularyCase cases[] = {
      {"", 0, 0, 0},
      {"hello world", 2, 2, 2},
      {"<|endoftext|>", 7, 7, 7},  // special-token texts are plain text
      {"hello <EOT> world", 6, 6, 4},  // an added token is one token even without special tokens
      {"\xc3\x9cn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xef\xac\x81 \xe2\x91\xa0 \xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe7\xac\xa6",
       15, 10, 12},  // "Ünïcödé ﬁ ① 中文字符"
      {"    indented\n\n\n", 4, 4, 3},
      {"I'LL can't 12345678", 9, 8, 8},
      {"\xe1\xa0\x8e x", 4, 4, 4},  // U+180E is not white space for these encoders
  };
  for (const VocabularyCase& c : cases) {
    // expected[code] indexes by code, so the three fields must stay in the order 0, 1, 2.
    const std::uint32_t expected[] = {c.cl100k, c.o200k, c.claude};
    for (const std::uint8_t code : {0, 1, 2}) {
      auto n = count_tokens(c.text, code);
      ASSERT_TRUE(n.has_value()) << n.error().message;
      EXPECT_EQ(*n, expected[code]) << "code " << int(code) << " text \"" << c.text << "\"";
    }
  }
}

TEST(CountTokens, MalformedUtf8IsCountedLikeItsLossyDecoding) {
  for (const std::uint8_t code : {0, 1, 2}) {
    // "\xff" is not valid UTF-8, and "\xef\xbf\xbd" is the replacement character. Equal counts
    // under every code show that the bad byte is counted as if it had been replaced.
    auto bad = count_tokens("ab\xff" "cd", code);
    auto decoded = count_tokens("ab\xef\xbf\xbd" "cd", code);
    ASSERT_TRUE(bad.has_value() && decoded.has_value());
    EXPECT_EQ(*bad, *decoded) << int(code);
  }
}

TEST(OpenAiEncodings, ConcurrentFirstCallsShareOneEncoding) {
  // Four threads make the first call concurrently. A failed call leaves nullptr in its slot, which
  // either the NE check or the equality check then catches.
  for (auto* init : {&cl100k_encoding, &o200k_encoding}) {
    std::vector<const RankBpeEncoding*> got(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
      threads.emplace_back([&, i] {
        auto e = init();
        if (e) got[i] = *e;
      });
    for (auto& t : threads) t.join();
    ASSERT_NE(got[0], nullptr);
    for (const auto* e : got) EXPECT_EQ(e, got[0]);
  }
}

TEST(TokenizerSlots, EachThreadParsesTheDefinitionOnce) {
  auto count_on_new_thread = [] {
    std::thread t([] {
      for (int i = 0; i < 3; ++i) {
        auto n = count_claude_tokens("counted on a worker thread");
        ASSERT_TRUE(n.has_value());
        EXPECT_GT(*n, 0u);
      }
      // Repeated calls on one thread must return the same object.
      EXPECT_EQ(tokenizer_bpe_tls_init(), tokenizer_bpe_tls_init());
    });
    t.join();
  };
  // The parse counter is read from the main thread while the parsing happens on workers, so it is
  // shared across threads. Taking the difference ignores any parses from earlier tests. Two fresh
  // threads, each counting three times, must add exactly 2.
  const std::uint64_t before = tokenizer_definition_parses();
  count_on_new_thread();
  count_on_new_thread();
  EXPECT_EQ(tokenizer_definition_parses() - before, 2u);
}

}  // namespace
}  // namespace pellorin
