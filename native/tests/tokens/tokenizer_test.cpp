/*
 * Tests Tokenizer::from_definition and encode on two small JSON definitions, one cased WordPiece
 * and one byte-level BPE. Parameterized tables give the expected ids and byte offsets into the
 * source text for each input, and the WordPiece cases also require count to agree with the number
 * of ids. Further tests list definitions that must be refused, reject malformed UTF-8, look up
 * token ids and max_length, and encode through the built-in byte-level vocabulary returned by
 * tokenizer_bpe_tls_init.
 */
#include "tokens/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tokens/tokenizer_slots.h"

namespace pellorin {
namespace {

using Offsets = std::vector<std::pair<std::size_t, std::size_t>>;

// A cased BERT-style WordPiece definition, small enough to read: at most 10
// characters per word and truncation after 6 tokens.
constexpr std::string_view kWordPiece = R"({
  "version": "1.0",
  "truncation": {"direction": "Right", "max_length": 6, "strategy": "LongestFirst", "stride": 0},
  "padding": null,
  "added_tokens": [
    {"id": 0, "content": "[PAD]", "single_word": false, "lstrip": false, "rstrip": false, "normalized": false, "special": true},
    {"id": 1, "content": "[UNK]", "single_word": false, "lstrip": false, "rstrip": false, "normalized": false, "special": true},
    {"id": 2, "content": "[CLS]", "single_word": false, "lstrip": false, "rstrip": false, "normalized": false, "special": true},
    {"id": 3, "content": "[SEP]", "single_word": false, "lstrip": false, "rstrip": false, "normalized": false, "special": true}
  ],
  "normalizer": {"type": "BertNormalizer", "clean_text": true, "handle_chinese_chars": true, "strip_accents": null, "lowercase": false},
  "pre_tokenizer": {"type": "BertPreTokenizer"},
  "post_processor": {"type": "TemplateProcessing", "single": [{"SpecialToken": {"id": "[CLS]", "type_id": 0}}, {"Sequence": {"id": "A", "type_id": 0}}, {"SpecialToken": {"id": "[SEP]", "type_id": 0}}], "pair": [], "special_tokens": {}},
  "decoder": {"type": "WordPiece", "prefix": "##", "cleanup": true},
  "model": {"type": "WordPiece", "unk_token": "[UNK]", "continuing_subword_prefix": "##", "max_input_chars_per_word": 10,
    "vocab": {"[PAD]": 0, "[UNK]": 1, "[CLS]": 2, "[SEP]": 3, "Hello": 4, "world": 5, "un": 6, "##aff": 7, "##able": 8,
              "!": 9, "caf\u00e9": 10, "\u4e2d": 11, "\u6587": 12, ",": 13, "##s": 14, "A": 15, "##da": 16, "12": 17, "##3": 18}}
})";

// Offsets point into the original bytes, not the normalized text. For example, in
// "Hello\xc2\xa0world" the word "world" spans 7..12 because the no-break space takes two bytes.
struct EncodeCase {
  const char* name;
  std::string text;
  std::vector<std::uint32_t> ids;
  Offsets offsets;  // bytes of `text`
};

class WordPieceTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(WordPieceTest, EncodesWithOffsets) {
  // Being static, the tokenizer is parsed once and shared by every parameter. Each case still
  // asserts success before using it.
  static const auto tok = Tokenizer::from_definition(kWordPiece);
  ASSERT_TRUE(tok.has_value()) << tok.error();
  const EncodeCase& c = GetParam();
  auto enc = tok->encode(c.text);
  ASSERT_TRUE(enc.has_value()) << enc.error();
  EXPECT_EQ(enc->ids, c.ids);
  EXPECT_EQ(enc->offsets, c.offsets);
  // count must equal the number of ids after truncation too. The eight-"A" case counts 6.
  EXPECT_EQ(tok->count(c.text).value(), c.ids.size());
}

// None of the expected ids contains [CLS] (2) or [SEP] (3), so encode leaves out the template's
// special tokens, but it does apply max_length 6. With lowercase false, "hello" is [UNK]. A word
// longer than 10 characters, or one that cannot be fully covered such as "Helloz", becomes a
// single [UNK] over its whole span. A dropped control or format character joins its neighbours
// into one word.
INSTANTIATE_TEST_SUITE_P(
    SmallDefinition, WordPieceTest,
    ::testing::Values(
        EncodeCase{"empty", "", {}, {}},
        EncodeCase{"words_and_punctuation", "Hello world!", {4, 5, 9}, {{0, 5}, {6, 11}, {11, 12}}},
        EncodeCase{"continuation_pieces", "unaffable", {6, 7, 8}, {{0, 2}, {2, 5}, {5, 9}}},
        EncodeCase{"case_is_kept", "hello", {1}, {{0, 5}}},
        EncodeCase{"accents_are_kept", "caf\xc3\xa9", {10}, {{0, 5}}},
        EncodeCase{"unknown_word_is_one_unk", "Hello xyz", {4, 1}, {{0, 5}, {6, 9}}},
        EncodeCase{"partly_known_word_is_one_unk", "Helloz!", {1, 9}, {{0, 6}, {6, 7}}},
        EncodeCase{"known_continuation", "Hellos", {4, 14}, {{0, 5}, {5, 6}}},
        EncodeCase{"non_breaking_space_separates", "Hello\xc2\xa0world", {4, 5}, {{0, 5}, {7, 12}}},
        EncodeCase{"tab_and_line_breaks_separate", "A\tworld\r\n", {15, 5}, {{0, 1}, {2, 7}}},
        EncodeCase{"format_character_is_dropped", "Hel\xe2\x80\x8blo", {4}, {{0, 8}}},
        EncodeCase{"control_character_is_dropped_not_spaced", "Hello\x01world", {1}, {{0, 11}}},
        EncodeCase{"cjk_ideographs_are_separated", "\xe4\xb8\xad\xe6\x96\x87", {11, 12}, {{0, 3}, {3, 6}}},
        EncodeCase{"digits_and_comma", "Hello, 123", {4, 13, 17, 18}, {{0, 5}, {5, 6}, {7, 9}, {9, 10}}},
        EncodeCase{"added_tokens_in_the_text", "[CLS] Hello[SEP]", {2, 4, 3}, {{0, 5}, {6, 11}, {11, 16}}},
        EncodeCase{"word_over_the_character_limit", "Adaaaaaaaaa", {1}, {{0, 11}}},
        EncodeCase{"word_at_the_character_limit", "Ada", {15, 16}, {{0, 1}, {1, 3}}},
        EncodeCase{"truncated_on_the_right", "A A A A A A A A", {15, 15, 15, 15, 15, 15},
                   {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tiny byte-level BPE definition: bytes are spelled in the byte-level
// alphabet ("Ġ" is the space, "Ã" "©" the two bytes of "é").
constexpr std::string_view kByteLevel = R"({
  "version": "1.0", "truncation": null, "padding": null,
  "added_tokens": [{"id": 0, "content": "<EOT>", "single_word": false, "lstrip": false, "rstrip": false, "normalized": false, "special": true},
                   {"id": 14, "content": "<SOS>", "single_word": false, "lstrip": true, "rstrip": true, "normalized": false, "special": true}],
  "normalizer": {"type": "NFKC"},
  "pre_tokenizer": {"type": "ByteLevel", "add_prefix_space": false, "trim_offsets": true, "use_regex": true},
  "post_processor": null,
  "decoder": {"type": "ByteLevel", "add_prefix_space": true, "trim_offsets": true, "use_regex": true},
  "model": {"type": "BPE", "dropout": null, "unk_token": null, "continuing_subword_prefix": null, "end_of_word_suffix": null,
    "fuse_unk": false, "byte_fallback": false,
    "vocab": {"<EOT>": 0, "a": 1, "b": 2, "c": 3, "\u0120": 4, "ab": 5, "\u0120a": 6, "\u0120ab": 7, "f": 8, "i": 9,
              "fi": 10, "\u00c3": 11, "\u00a9": 12, "\u00c3\u00a9": 13},
    "merges": ["\u0120 a", "\u0120a b", "a b", "f i", "\u00c3 \u00a9"]}
})";

// Unlike the WordPiece suite, these cases check only ids and offsets.
class ByteLevelTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ByteLevelTest, EncodesWithOffsets) {
  static const auto tok = Tokenizer::from_definition(kByteLevel);
  ASSERT_TRUE(tok.has_value()) << tok.error();
  const EncodeCase& c = GetParam();
  auto enc = tok->encode(c.text);
  ASSERT_TRUE(enc.has_value()) << enc.error();
  EXPECT_EQ(enc->ids, c.ids);
  EXPECT_EQ(enc->offsets, c.offsets);
}

// Merges apply in list order: " abc" takes "Ġ a", then "Ġa b", giving {7, 3}. <SOS> has lstrip and
// rstrip, so its span 1..9 takes in one space before it and two after. There is no unk_token, so
// "zz" produces no id and the first piece starts at byte 2. NFKC offsets still cover the three
// source bytes of the ligature.
INSTANTIATE_TEST_SUITE_P(
    SmallDefinition, ByteLevelTest,
    ::testing::Values(EncodeCase{"merges_with_leading_space", "ab ab", {5, 7}, {{0, 2}, {2, 5}}},
                      EncodeCase{"lowest_rank_first", " abc", {7, 3}, {{0, 3}, {3, 4}}},
                      EncodeCase{"nfkc_folds_ligature", "\xef\xac\x81", {10}, {{0, 3}}},
                      EncodeCase{"nfkc_offsets_follow_the_source", "a\xef\xac\x81", {1, 10}, {{0, 1}, {1, 4}}},
                      EncodeCase{"added_token_takes_surrounding_space", "a <SOS>  b", {1, 14, 2}, {{0, 1}, {1, 9}, {9, 10}}},
                      EncodeCase{"two_byte_character", "\xc3\xa9", {13}, {{0, 2}}},
                      EncodeCase{"added_token_inside_a_word", "ab<EOT>ab", {5, 0, 5}, {{0, 2}, {2, 7}, {7, 9}}},
                      EncodeCase{"bytes_outside_the_vocabulary_vanish", "zz a", {6}, {{2, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row must make from_definition fail. The rows cover empty, broken or non-object JSON, a
// missing or unknown model, an unk_token not in the vocabulary, lowercasing, accent stripping,
// single_word added tokens, WordPiece with a byte-level pre-tokenizer, a merge outside the
// vocabulary, a prefix space, and dropout.
TEST(Tokenizer, RefusesWhatItCannotReadFaithfully) {
  const std::string wp(kWordPiece);
  auto replace = [](std::string s, std::string_view from, std::string_view to) {
    const std::size_t at = s.find(from);
    // If a fragment is not found, the row would equal the valid definition, so this check fails
    // the test instead of letting the row pass unchanged. Only the first match is replaced, which
    // is enough for single_word.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  struct Row {
    const char* name;
    std::string json;
  };
  const Row rows[] = {
      {"empty", ""},
      {"not_json", "{\"model\": "},
      {"not_an_object", "[]"},
      {"no_model", "{}"},
      {"unknown_model", replace(wp, R"("type": "WordPiece", "unk)", R"("type": "Unigram", "unk)")},
      {"unknown_token_missing", replace(wp, R"("unk_token": "[UNK]", "cont)", R"("unk_token": "[NONE]", "cont)")},
      {"lowercasing", replace(wp, R"("lowercase": false)", R"("lowercase": true)")},
      {"accent_stripping", replace(wp, R"("strip_accents": null)", R"("strip_accents": true)")},
      {"whole_word_added_token", replace(wp, R"("single_word": false)", R"("single_word": true)")},
      {"wordpiece_with_byte_level", replace(wp, R"({"type": "BertPreTokenizer"})", R"({"type": "ByteLevel", "add_prefix_space": false})")},
      {"bpe_merge_outside_vocabulary", replace(std::string(kByteLevel), R"("f i")", R"("f q")")},
      {"bpe_prefix_space", replace(std::string(kByteLevel), R"("add_prefix_space": false, "trim)", R"("add_prefix_space": true, "trim)")},
      {"bpe_dropout", replace(std::string(kByteLevel), R"("dropout": null)", R"("dropout": 0.1)")},
  };
  for (const Row& row : rows) EXPECT_FALSE(Tokenizer::from_definition(row.json).has_value()) << row.name;
}

TEST(Tokenizer, RefusesMalformedUtf8ToEncode) {
  auto tok = Tokenizer::from_definition(kWordPiece);
  ASSERT_TRUE(tok.has_value());
  // encode refuses the invalid byte, whereas count_tokens counts such input as its lossy decoding.
  EXPECT_FALSE(tok->encode("Hello \xff").has_value());
}

TEST(Tokenizer, LooksUpTokenIds) {
  auto tok = Tokenizer::from_definition(kWordPiece);
  ASSERT_TRUE(tok.has_value());
  EXPECT_EQ(tok->token_to_id("[CLS]"), 2u);
  EXPECT_EQ(tok->token_to_id("[SEP]"), 3u);
  EXPECT_EQ(tok->token_to_id("##able"), 8u);
  EXPECT_EQ(tok->token_to_id("nothing"), std::nullopt);
  // max_length comes from the definition's truncation max_length of 6, and token_to_id gives
  // nullopt for a string not in the vocabulary.
  EXPECT_EQ(tok->max_length(), 6u);
}

TEST(Tokenizer, BuiltInByteLevelVocabulary) {
  const Tokenizer* tok = tokenizer_bpe_tls_init();
  ASSERT_NE(tok, nullptr);
  auto enc = tok->encode("hello <EOT> world");
  ASSERT_TRUE(enc.has_value());
  // "<EOT>" is an added token with id 0. The spaces on either side are not merged into it: one
  // space is its own id at 5..6, and the other stays at the front of " world" at 11..17.
  EXPECT_EQ(enc->ids, (std::vector<std::uint32_t>{9381, 225, 0, 2253}));
  EXPECT_EQ(enc->offsets, (Offsets{{0, 5}, {5, 6}, {6, 11}, {11, 17}}));
  EXPECT_EQ(tok->token_to_id("<META_END>"), 3u);
  // This vocabulary reports no max_length.
  EXPECT_EQ(tok->max_length(), std::nullopt);
}

}  // namespace
}  // namespace pellorin
