#include "tokens/tokenizer_slots.h"

#include <optional>
#include <string_view>

#include "tokens/builtin_vocabularies.h"

namespace pellorin {
namespace {

class Slot {
 public:
  const Tokenizer* get(std::string_view (*definition)()) {
    if (!tried_) {
      tried_ = true;
      // The parse error is dropped: an absent slot is all a caller can act on.
      if (auto parsed = Tokenizer::from_definition(definition())) tokenizer_.emplace(std::move(*parsed));
    }
    return tokenizer_ ? &*tokenizer_ : nullptr;
  }

 private:
  bool tried_ = false;
  std::optional<Tokenizer> tokenizer_;
};

}  // namespace

const Tokenizer* tokenizer_bpe_tls_init() {
  thread_local Slot slot;
  return slot.get(builtin_claude_definition);
}

const Tokenizer* tokenizer_ner_tls_init() {
  thread_local Slot slot;
  return slot.get(builtin_ner_definition);
}

}  // namespace pellorin
