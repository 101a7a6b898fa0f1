/*
 * Builds a WordPiece vocabulary and cuts each word greedily into its longest known pieces. create
 * records the byte length of the longest entry, and split uses that length to bound how much of
 * the word it tries at each step.
 */
#include "tokens/wordpiece_model.h"

#include <algorithm>

#include "core/utf8.h"

namespace pellorin {

std::expected<WordPieceModel, std::string> WordPieceModel::create(
    const std::vector<std::pair<std::string, std::uint32_t>>& vocab, Options options) {
  WordPieceModel m;
  m.vocab_ = ByteStringMap(vocab.size());
  for (const auto& [token, id] : vocab) {
    // The same token text appearing twice fails creation. longest_entry_ also covers entries that
    // carry the prefix.
    if (!m.vocab_.insert(token, id)) return std::unexpected("duplicate vocabulary entry");
    m.longest_entry_ = std::max(m.longest_entry_, token.size());
  }
  auto unk = m.vocab_.find(options.unk_token);
  // The unknown token must be in the vocabulary, because encode_word emits unk_id_ for any word
  // that split rejects.
  if (!unk) return std::unexpected("unknown token \"" + options.unk_token + "\" not in the vocabulary");
  m.unk_id_ = *unk;
  m.prefix_ = std::move(options.continuing_subword_prefix);
  m.max_chars_ = options.max_input_chars_per_word;
  return m;
}

bool WordPieceModel::split(std::string_view word,
                           std::vector<std::pair<std::uint32_t, std::pair<std::size_t, std::size_t>>>& out) const {
  out.clear();
  // The limit counts UTF-8 characters, not bytes. A word over the limit returns false, and
  // encode_word turns the whole word into the unknown token.
  if (utf8::count_chars(word) > max_chars_) return false;
  std::string candidate;
  std::size_t start = 0;
  while (start < word.size()) {
    // Longest first: start from the whole rest (or the longest entry that
    // could match) and give back one character at a time.
    const std::size_t room = start > 0 ? (longest_entry_ > prefix_.size() ? longest_entry_ - prefix_.size() : 0)
                                       : longest_entry_;
    std::size_t end = std::min(word.size(), start + room);
    while (end > start && !utf8::is_boundary(word, end)) --end;
    bool found = false;
    while (end > start) {
      std::optional<std::uint32_t> id;
      if (start == 0) {
        id = vocab_.find(word.substr(0, end));
      } else {
        candidate.assign(prefix_);
        candidate.append(word.substr(start, end - start));
        id = vocab_.find(candidate);
      }
      if (id) {
        out.push_back({*id, {start, end}});
        found = true;
        break;
      }
      do --end;
      while (end > start && !utf8::is_boundary(word, end));
    }
    // No prefix of the remaining text is in the vocabulary, so the whole word fails, not just this
    // part.
    if (!found) return false;
    start = end;
  }
  return true;
}

}  // namespace pellorin
