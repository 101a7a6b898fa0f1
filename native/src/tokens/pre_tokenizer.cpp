/*
 * Builds a pre-tokenizer for a kind and classifies BERT punctuation. Only the byte-level kind
 * compiles a pattern, the GPT-2 split passed through with_exact_white_space and shared read-only
 * between copies; other kinds hold none.
 */
#include "tokens/pre_tokenizer.h"

#include <unicode/uchar.h>

#include "tokens/pre_split_pattern.h"

namespace pellorin {
namespace {

// The GPT-2 split of the byte-level pre-tokenizer, in the published form.
constexpr std::string_view kByteLevelPattern =
    R"('s|'t|'re|'ve|'m|'ll|'d| ?\p{L}+| ?\p{N}+| ?[^\s\p{L}\p{N}]+|\s+(?!\S)|\s+)";

}  // namespace

std::expected<PreTokenizer, std::string> PreTokenizer::create(Kind kind) {
  if (kind != Kind::ByteLevel) return PreTokenizer(kind, nullptr);
  auto re = PreSplitPattern::compile(with_exact_white_space(kByteLevelPattern));
  if (!re) return std::unexpected("byte-level pattern: " + re.error());
  return PreTokenizer(kind, std::make_shared<const PreSplitPattern>(std::move(*re)));
}

bool is_bert_punctuation(char32_t c) {
  // In ASCII, every printable non-alphanumeric character counts, so '$' and '+' count too.
  if (c < 0x80) return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                       (c >= 0x7B && c <= 0x7E);
  return u_ispunct(static_cast<UChar32>(c)) != 0;
}

}  // namespace pellorin
