// Per-thread tokenizers for vocabularies built into the library in the JSON
// tokenizer-definition format.
//
//   const Tokenizer* bpe = tokenizer_bpe_tls_init();
//   if (bpe == nullptr) return vocab_missing();     // vocabulary absent
//   auto n = bpe->count(text);
//
// Each thread parses a definition on its first use and keeps the result for
// the rest of its life; when the parse fails the slot is "absent" (nullptr)
// and the thread never tries again. A tokenizer obtained here belongs to the
// calling thread: do not hand the pointer to another thread, and do not use
// it after the thread ends.
//
// Other areas keep slots of their own for their own vocabularies (the name
// recognizer's is ner/ner_vocabulary.h) with TokenizerSlot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tokens/tokenizer.h"

namespace pellorin {

// One vocabulary's slot. Meant to be a thread_local: it is not
// synchronised, and it parses at most once however its first parse went.
class TokenizerSlot {
 public:
  // The tokenizer parsed from `definition()` on the first call, or nullptr
  // when that parse failed (the error is dropped: an absent slot is all a
  // caller can act on).
  [[nodiscard]] const Tokenizer* get(std::string_view (*definition)()) {
    if (!tried_) {
      tried_ = true;
      if (auto parsed = Tokenizer::from_definition(definition())) tokenizer_.emplace(std::move(*parsed));
    }
    return tokenizer_ ? &*tokenizer_ : nullptr;
  }

 private:
  bool tried_ = false;
  std::optional<Tokenizer> tokenizer_;
};

// The byte-level BPE vocabulary of token code 2 ("claude").
[[nodiscard]] const Tokenizer* tokenizer_bpe_tls_init();

// How many tokenizer definitions this process has parsed so far, on all
// threads (for diagnostics and tests).
[[nodiscard]] std::uint64_t tokenizer_definition_parses() noexcept;

}  // namespace pellorin
