// WordPieceModel: the WordPiece model of a tokenizer definition.
//
// Each word is cut greedily from the left into the longest vocabulary
// entries; every piece after the first is looked up with the continuation
// prefix ("##"). A word longer than the character limit, or one that cannot
// be cut into known pieces, becomes the unknown token as a whole.
//
// Thread safety: immutable after create(); any number of threads may
// encode at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tokens/byte_string_map.h"

namespace pellorin {

class WordPieceModel {
 public:
  struct Options {
    std::string unk_token = "[UNK]";
    std::string continuing_subword_prefix = "##";
    std::size_t max_input_chars_per_word = 100;
  };

  // Errors: a duplicate entry, an unknown token missing from the vocabulary.
  [[nodiscard]] static std::expected<WordPieceModel, std::string> create(
      const std::vector<std::pair<std::string, std::uint32_t>>& vocab, Options options);

  // Calls emit(id, begin, end) for each token of `word` (well-formed UTF-8),
  // with the token's byte range within the word.
  template <typename Emit>
  void encode_word(std::string_view word, Emit&& emit) const;

  [[nodiscard]] std::optional<std::uint32_t> token_id(std::string_view token) const { return vocab_.find(token); }

 private:
  WordPieceModel() = default;
  // Pieces of `word` as (id, begin, end); false when some part is unknown.
  bool split(std::string_view word, std::vector<std::pair<std::uint32_t, std::pair<std::size_t, std::size_t>>>& out) const;

  ByteStringMap vocab_;
  std::uint32_t unk_id_ = 0;
  std::string prefix_;
  std::size_t max_chars_ = 100;
  std::size_t longest_entry_ = 0;  // bytes; no piece is longer
};

template <typename Emit>
void WordPieceModel::encode_word(std::string_view word, Emit&& emit) const {
  thread_local std::vector<std::pair<std::uint32_t, std::pair<std::size_t, std::size_t>>> pieces;
  if (!split(word, pieces)) {
    emit(unk_id_, std::size_t{0}, word.size());
    return;
  }
  for (const auto& [id, range] : pieces) emit(id, range.first, range.second);
}

}  // namespace pellorin
