// The parts of a Tokenizer, shared by the encoder (tokenizer.cpp) and the
// definition reader (tokenizer_definition.cpp). Not for use elsewhere.
#pragma once

#include <optional>
#include <variant>

#include "tokens/added_vocabulary.h"
#include "tokens/bpe_model.h"
#include "tokens/piece_count_cache.h"
#include "tokens/pre_tokenizer.h"
#include "tokens/text_normalizer.h"
#include "tokens/tokenizer.h"
#include "tokens/wordpiece_model.h"

namespace pellorin {

// Holds the pipeline stages in the order text passes through them. cache_id keys this tokenizer's
// entries in each thread's PieceCountCache, so another Impl's counts are never returned for the
// same word.
struct Tokenizer::Impl {
  AddedVocabulary added;
  TextNormalizer normalizer;
  PreTokenizer pre_tokenizer;
  std::variant<BpeModel, WordPieceModel> model;
  std::optional<std::size_t> max_length;
  bool truncate_left = false;
  std::uint64_t cache_id = PieceCountCache::new_owner_id();

  // Calls emit(id, begin, end) for each token of `text` (well-formed
  // UTF-8), with byte offsets into `text`.
  template <typename Emit>
  std::expected<void, std::string> run(std::string_view text, Emit&& emit) const;

  // The number of tokens run() would emit, with short words answered from
  // the thread's piece cache.
  std::expected<std::uint64_t, std::string> count(std::string_view text) const;

  static std::expected<Tokenizer, std::string> make(std::unique_ptr<Impl> impl) {
    return Tokenizer(std::move(impl));
  }
};

template <typename Emit>
std::expected<void, std::string> Tokenizer::Impl::run(std::string_view text, Emit&& emit) const {
  // The first failure from pre_tokenizer.split sticks. After it, later segments are skipped and
  // added-token ids are no longer emitted.
  std::expected<void, std::string> status;
  auto plain = [&](std::size_t seg_begin, std::size_t seg_end) {
    if (!status) return;
    // Token offsets come back in three steps. The model's range inside the word is shifted by wb,
    // mapped through norm.source_range into the segment, then shifted by seg_begin into text. For
    // example, with seg_begin 10 and source_range giving 2..5, emit receives 12..15.
    const NormalizedText norm = normalizer.normalize(text.substr(seg_begin, seg_end - seg_begin), true);
    const std::string_view ntext = norm.text;
    status = pre_tokenizer.split(ntext, [&](std::size_t wb, std::size_t we) {
      const std::string_view word = ntext.substr(wb, we - wb);
      std::visit(
          [&](const auto& model) {
            model.encode_word(word, [&](std::uint32_t id, std::size_t tb, std::size_t te) {
              const auto [sb, se] = norm.source_range(wb + tb, wb + te);
              emit(id, seg_begin + sb, seg_begin + se);
            });
          },
          model);
    });
  };
  // added.split calls plain for each stretch of text between added tokens, and the second callback
  // for each added token found.
  added.split(text, plain, [&](std::uint32_t id, std::size_t b, std::size_t e) {
    if (status) emit(id, b, e);
  });
  return status;
}

inline std::expected<std::uint64_t, std::string> Tokenizer::Impl::count(std::string_view text) const {
  std::expected<void, std::string> status;
  std::uint64_t total = 0;
  // The cache belongs to the calling thread, so lookups and stores need no locking. A word's count
  // is stored on its first miss and reused for any later occurrence.
  PieceCountCache& cache = PieceCountCache::thread_cache();
  auto plain = [&](std::size_t seg_begin, std::size_t seg_end) {
    if (!status) return;
    const NormalizedText norm = normalizer.normalize(text.substr(seg_begin, seg_end - seg_begin), false);
    const std::string_view ntext = norm.text;
    status = pre_tokenizer.split(ntext, [&](std::size_t wb, std::size_t we) {
      const std::string_view word = ntext.substr(wb, we - wb);
      if (auto known = cache.find(cache_id, word)) {
        total += *known;
        return;
      }
      std::uint32_t n = 0;
      std::visit([&](const auto& m) { m.encode_word(word, [&](std::uint32_t, std::size_t, std::size_t) { ++n; }); },
                 model);
      cache.store(cache_id, word, n);
      total += n;
    });
  };
  // Each added token counts as exactly one token.
  added.split(text, plain, [&](std::uint32_t, std::size_t, std::size_t) { ++total; });
  if (!status) return std::unexpected(std::move(status.error()));
  return total;
}

}  // namespace pellorin
