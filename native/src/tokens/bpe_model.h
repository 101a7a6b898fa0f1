// BpeModel: the BPE model of a tokenizer definition: a vocabulary and a
// ranked list of merges, applied to the bytes of one word.
//
// A word starts as one symbol per byte; the adjacent pair with the
// lowest-ranked merge is merged (the leftmost on a tie) until no listed
// merge applies. Long words use a heap, so a megabyte-long word costs
// O(n log n).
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

class BpeModel {
 public:
  struct Options {
    std::optional<std::string> unk_token;  // stands for a byte without a token; none: the byte is dropped
    bool fuse_unk = false;                 // consecutive unknown bytes give one unknown token
    bool ignore_merges = false;            // a word that is itself a token is taken whole
  };

  // `vocab`: token bytes and ids. `merges`: pairs of token bytes, lowest
  // rank first. Errors: a merge naming a token (or a merged token) that is
  // not in the vocabulary, a duplicate token, an unknown `unk_token`.
  [[nodiscard]] static std::expected<BpeModel, std::string> create(
      const std::vector<std::pair<std::string, std::uint32_t>>& vocab,
      const std::vector<std::pair<std::string, std::string>>& merges, Options options);

  // Calls emit(id, begin, end) for each token of `word`, with the token's
  // byte range within the word.
  template <typename Emit>
  void encode_word(std::string_view word, Emit&& emit) const;

  [[nodiscard]] std::optional<std::uint32_t> token_id(std::string_view bytes) const { return vocab_.find(bytes); }

 private:
  struct Symbol {
    std::uint32_t id;
    std::uint32_t begin;
    std::uint32_t end;
  };
  struct Merge {
    std::uint32_t rank;
    std::uint32_t id;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::size_t kShortWord = 64;

  BpeModel() = default;
  [[nodiscard]] Merge find_merge(std::uint32_t a, std::uint32_t b) const noexcept;
  void initial_symbols(std::string_view word, std::vector<Symbol>& out) const;
  void merge_short(std::vector<Symbol>& symbols) const;
  void merge_long(std::vector<Symbol>& symbols) const;

  ByteStringMap vocab_;
  std::uint32_t byte_ids_[256] = {};
  std::uint32_t unk_id_ = kNone;
  bool fuse_unk_ = false;
  bool ignore_merges_ = false;
  // Open-addressed map from (left id, right id) to the merge; key and value
  // share a slot so that a lookup touches one cache line.
  struct MergeSlot {
    std::uint64_t key;
    Merge merge;
  };
  std::vector<MergeSlot> merges_;
  std::size_t merge_mask_ = 0;
};

template <typename Emit>
void BpeModel::encode_word(std::string_view word, Emit&& emit) const {
  if (ignore_merges_) {
    if (auto whole = vocab_.find(word)) {
      emit(*whole, std::size_t{0}, word.size());
      return;
    }
  }
  thread_local std::vector<Symbol> symbols;
  initial_symbols(word, symbols);
  if (symbols.size() <= kShortWord)
    merge_short(symbols);
  else
    merge_long(symbols);
  for (const Symbol& s : symbols) emit(s.id, std::size_t{s.begin}, std::size_t{s.end});
}

}  // namespace pellorin
