#include "ner/ner_encoding.h"

#include <algorithm>

#include "ner/ner_resources.h"
#include "tokens/tokenizer.h"

namespace pellorin {
namespace {

// The calling thread's copy of the vocabulary that was built in together
// with the model (the same folder, the same library), parsed on the
// thread's first use; nullptr for good when it does not parse. Tokenizers
// are not shared between threads, so encoding needs no lock.
const Tokenizer* ner_vocabulary() {
  thread_local const std::optional<Tokenizer> slot = []() -> std::optional<Tokenizer> {
    const std::string_view definition = ner_builtin_vocabulary();
    if (definition.empty()) return std::nullopt;  // this build carries no model
    auto parsed = Tokenizer::from_definition(definition);
    if (!parsed) return std::nullopt;  // the reason is of no use to a caller
    return std::move(*parsed);
  }();
  return slot ? &*slot : nullptr;
}

}  // namespace

std::size_t ner_token_count(std::string_view piece) {
  const Tokenizer* vocabulary = ner_vocabulary();
  if (vocabulary == nullptr) return 0;
  const auto n = vocabulary->count(piece);
  return n ? static_cast<std::size_t>(*n) : 0;
}

std::optional<NerEncodedWindow> ner_encode_window(std::string_view text, NerWindow window) {
  const Tokenizer* vocabulary = ner_vocabulary();
  if (vocabulary == nullptr || window.start > window.end || window.end > text.size()) return std::nullopt;
  auto encoding = vocabulary->encode(text.substr(window.start, window.end - window.start));
  if (!encoding) return std::nullopt;
  // The vocabulary truncates at 512 tokens, but "[CLS]" and "[SEP]" must
  // fit beside them in the model's 512 positions: a window of one giant
  // word would otherwise fail its whole batch of eight.
  const std::size_t kept = std::min(encoding->ids.size(), kNerMaxWindowIds);
  NerEncodedWindow out;
  out.start = window.start;
  out.ids.assign(encoding->ids.begin(), encoding->ids.begin() + static_cast<std::ptrdiff_t>(kept));
  out.offsets.assign(encoding->offsets.begin(), encoding->offsets.begin() + static_cast<std::ptrdiff_t>(kept));
  return out;
}

std::optional<NerSpecialIds> ner_special_ids() {
  const Tokenizer* vocabulary = ner_vocabulary();
  if (vocabulary == nullptr) return std::nullopt;
  const auto cls = vocabulary->token_to_id("[CLS]");
  const auto sep = vocabulary->token_to_id("[SEP]");
  const auto pad = vocabulary->token_to_id("[PAD]");
  if (!cls || !sep || !pad) return std::nullopt;
  return NerSpecialIds{*cls, *sep, *pad};
}

}  // namespace pellorin
