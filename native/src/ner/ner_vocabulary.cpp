#include "ner/ner_vocabulary.h"

#include "ner/ner_resources.h"
#include "tokens/tokenizer_slots.h"

namespace pellorin {

const Tokenizer* tokenizer_ner_tls_init() {
  thread_local TokenizerSlot slot;
  // The vocabulary built in together with the name model, so the two
  // never drift apart.
  return slot.get(ner_builtin_vocabulary);
}

}  // namespace pellorin
