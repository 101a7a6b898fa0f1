// TextNormalizer: the normalisation step of a tokenizer definition, with the
// alignment back to the original text that token offsets need.
//
// Two kinds are built in: Unicode NFKC, and the BERT normaliser (drop NUL,
// U+FFFD and control/format/unassigned/private-use characters, turn every
// white space character into a space, put spaces around CJK ideographs;
// no lower-casing and no accent stripping).
//
// Thread safety: immutable; normalize() may run on many threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellorin {

struct NormalizedText {
  std::string text;
  // For each byte of `text`, the byte range of the input it came from. Empty
  // when alignment was not asked for, or when `text` equals the input.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> source;
  bool identity = false;  // `text` is the input unchanged

  // The input range behind the normalized range [begin, end).
  [[nodiscard]] std::pair<std::size_t, std::size_t> source_range(std::size_t begin, std::size_t end) const {
    if (identity || begin >= end) return {begin, end};
    return {source[begin].first, source[end - 1].second};
  }
};

class TextNormalizer {
 public:
  enum class Kind : std::uint8_t { None, Nfkc, Bert };

  TextNormalizer() = default;
  explicit TextNormalizer(Kind kind, bool bert_clean_text = true, bool bert_chinese_chars = true)
      : kind_(kind), clean_text_(bert_clean_text), chinese_chars_(bert_chinese_chars) {}

  // `input` must be well-formed UTF-8. With `align` the result carries the
  // source range of every output byte. An ICU failure leaves the text as it
  // is (the caller cannot do better with it).
  [[nodiscard]] NormalizedText normalize(std::string_view input, bool align) const;

  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  NormalizedText nfkc(std::string_view input, bool align) const;
  NormalizedText bert(std::string_view input, bool align) const;

  Kind kind_ = Kind::None;
  bool clean_text_ = true;
  bool chinese_chars_ = true;
};

}  // namespace pellorin
