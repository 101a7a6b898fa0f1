#include "ner/ner_encoding.h"

namespace pellorin {

// The WordPiece reader is not in this engine yet: the vocabulary is absent.
std::size_t ner_token_count(std::string_view) { return 0; }
std::optional<NerEncodedWindow> ner_encode_window(std::string_view, NerWindow) { return std::nullopt; }
std::optional<NerSpecialIds> ner_special_ids() { return std::nullopt; }

}  // namespace pellorin
