/*
 * Prepares the added tokens that split() searches for. The constructor drops empty tokens and
 * orders the rest longest first, so the first token longest_at() finds at a position is the
 * longest one there. It also marks each byte that can begin a token, which lets split() skip other
 * bytes cheaply. The white-space helpers move over whole UTF-8 characters, never inside one.
 */
#include "tokens/added_vocabulary.h"

#include <algorithm>

#include "core/utf8.h"

namespace pellorin {

AddedVocabulary::AddedVocabulary(std::vector<AddedToken> tokens) : tokens_(std::move(tokens)) {
  // An empty token would match everywhere and has no first byte to mark.
  std::erase_if(tokens_, [](const AddedToken& t) { return t.content.empty(); });
  std::stable_sort(tokens_.begin(), tokens_.end(),
                   [](const AddedToken& a, const AddedToken& b) { return a.content.size() > b.content.size(); });
  for (const AddedToken& t : tokens_) first_byte_[static_cast<unsigned char>(t.content[0])] = true;
}

const AddedToken* AddedVocabulary::longest_at(std::string_view text, std::size_t pos) const noexcept {
  const std::string_view rest = text.substr(pos);
  for (const AddedToken& t : tokens_)
    if (rest.starts_with(t.content)) return &t;
  return nullptr;
}

std::size_t AddedVocabulary::white_space_before(std::string_view text, std::size_t pos) {
  // Walk back over whole characters while they are white space.
  std::size_t begin = pos;
  while (begin > 0) {
    std::size_t prev = begin - 1;
    while (prev > 0 && utf8::is_continuation(static_cast<unsigned char>(text[prev]))) --prev;
    std::size_t at = prev;
    if (!utf8::is_white_space(utf8::next(text, at))) break;
    begin = prev;
  }
  return begin;
}

std::size_t AddedVocabulary::white_space_after(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    std::size_t at = pos;
    if (!utf8::is_white_space(utf8::next(text, at))) break;
    pos = at;
  }
  return pos;
}

}  // namespace pellorin
