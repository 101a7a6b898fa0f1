// PreTokenizer: cuts a normalized text into the words a tokenizer model
// encodes one by one.
//
// Two kinds are built in:
//  - byte-level: the GPT-2 split pattern ("'s", letters, digits, other
//    symbols, each with an optional leading space, and runs of white space);
//    the model then sees each word's raw UTF-8 bytes;
//  - BERT: white space separates words and is dropped; every punctuation
//    character (ASCII punctuation or a Unicode P* category) is a word of its
//    own.
//
// Thread safety: immutable; split() may run on many threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "tokens/pre_split_pattern.h"

namespace pellorin {

class PreTokenizer {
 public:
  enum class Kind : std::uint8_t { None, ByteLevel, Bert };

  // Error: the byte-level pattern did not compile (PCRE2's message).
  [[nodiscard]] static std::expected<PreTokenizer, std::string> create(Kind kind);

  // Calls on_word(begin, end) for each word of `text` (well-formed UTF-8),
  // in order. Error: the pattern matcher gave up (a resource limit).
  template <typename F>
  [[nodiscard]] std::expected<void, std::string> split(std::string_view text, F&& on_word) const {
    switch (kind_) {
      case Kind::ByteLevel:
        return pattern_->for_each_piece(text, on_word);
      case Kind::Bert:
        split_bert(text, [&](std::size_t b, std::size_t e) { on_word(b, e); });
        return {};
      case Kind::None:
        if (!text.empty()) on_word(std::size_t{0}, text.size());
        return {};
    }
    return {};
  }

  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  PreTokenizer(Kind kind, std::shared_ptr<const PreSplitPattern> pattern)
      : kind_(kind), pattern_(std::move(pattern)) {}

  template <typename F>
  static void split_bert(std::string_view text, F&& on_word);

  Kind kind_ = Kind::None;
  std::shared_ptr<const PreSplitPattern> pattern_;
};

// True for the characters the BERT pre-tokenizer isolates.
[[nodiscard]] bool is_bert_punctuation(char32_t c);

template <typename F>
void PreTokenizer::split_bert(std::string_view text, F&& on_word) {
  std::size_t word_start = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(text, pos);
    const bool space = utf8::is_white_space(c);
    const bool punct = !space && is_bert_punctuation(c);
    if (space || punct) {
      if (word_start != std::string_view::npos) on_word(word_start, start);
      word_start = std::string_view::npos;
      if (punct) on_word(start, pos);
    } else if (word_start == std::string_view::npos) {
      word_start = start;
    }
  }
  if (word_start != std::string_view::npos) on_word(word_start, text.size());
}

}  // namespace pellorin
