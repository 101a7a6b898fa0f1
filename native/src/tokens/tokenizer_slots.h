// Per-thread tokenizers for the two vocabularies built into the library in
// the JSON tokenizer-definition format.
//
//   const Tokenizer* ner = tokenizer_ner_tls_init();
//   if (ner == nullptr) return {};                  // vocabulary absent
//   auto enc = ner->encode(window_text);            // ids + byte offsets
//
// Each thread parses a definition on its first use and keeps the result for
// the rest of its life; when the parse fails the slot is "absent" (nullptr)
// and the thread never tries again. A tokenizer obtained here belongs to the
// calling thread: do not hand the pointer to another thread, and do not use
// it after the thread ends.
#pragma once

#include <cstdint>

#include "tokens/tokenizer.h"

namespace pellorin {

// The byte-level BPE vocabulary of token code 2 ("claude").
[[nodiscard]] const Tokenizer* tokenizer_bpe_tls_init();

// The WordPiece vocabulary of the name recognizer: encode() gives ids
// without special tokens, byte offsets into the encoded text, truncated to
// the definition's 512 tokens. nullptr when this build carries no such
// vocabulary or it does not parse.
[[nodiscard]] const Tokenizer* tokenizer_ner_tls_init();

// How many tokenizer definitions this process has parsed so far, on all
// threads (for diagnostics and tests).
[[nodiscard]] std::uint64_t tokenizer_definition_parses() noexcept;

}  // namespace pellorin
