/*
 * Gives each thread its own parse of the built-in definition, made on first call.
 */
#include "tokens/tokenizer_slots.h"

#include "tokens/builtin_vocabularies.h"

namespace pellorin {

const Tokenizer* tokenizer_bpe_tls_init() {
  thread_local TokenizerSlot slot;
  return slot.get(builtin_claude_definition);
}

}  // namespace pellorin
