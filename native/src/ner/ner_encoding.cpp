#include "ner/ner_encoding.h"

#include <algorithm>

#include "ner/ner_vocabulary.h"
#include "tokens/tokenizer.h"

namespace pellorin {

std::size_t ner_token_count(std::string_view piece) {
  const Tokenizer* vocabulary = tokenizer_ner_tls_init();
  if (vocabulary == nullptr) return 0;
  const auto n = vocabulary->count(piece);
  return n ? static_cast<std::size_t>(*n) : 0;
}

std::optional<NerEncodedWindow> ner_encode_window(std::string_view text, NerWindow window) {
  const Tokenizer* vocabulary = tokenizer_ner_tls_init();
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
  const Tokenizer* vocabulary = tokenizer_ner_tls_init();
  if (vocabulary == nullptr) return std::nullopt;
  const auto cls = vocabulary->token_to_id("[CLS]");
  const auto sep = vocabulary->token_to_id("[SEP]");
  const auto pad = vocabulary->token_to_id("[PAD]");
  if (!cls || !sep || !pad) return std::nullopt;
  return NerSpecialIds{*cls, *sep, *pad};
}

}  // namespace pellorin
