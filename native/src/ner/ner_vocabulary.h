// The name recognizer's WordPiece vocabulary, one parsed copy per thread.
//
//   const Tokenizer* ner = tokenizer_ner_tls_init();
//   if (ner == nullptr) return {};                  // vocabulary absent
//   auto enc = ner->encode(window_text);            // ids + byte offsets
//
// encode() gives ids without special tokens and byte offsets into the
// encoded text, truncated to the definition's 512 tokens. The slot follows
// the rules of tokens/tokenizer_slots.h: parsed on a thread's first use,
// absent (nullptr) for good on that thread when this build carries no
// vocabulary or it does not parse, and the pointer belongs to the calling
// thread.
#pragma once

#include "tokens/tokenizer.h"

namespace pellorin {

[[nodiscard]] const Tokenizer* tokenizer_ner_tls_init();

}  // namespace pellorin
