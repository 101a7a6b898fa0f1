// AddedVocabulary: the tokens a tokenizer definition adds beside its model
// ("<EOT>", "[CLS]", ...). They are found in the raw text before any
// normalisation and each becomes its own token, whether or not special
// tokens are being added to the encoding, as the format's reference
// library does.
//
// Matching is leftmost-longest over all added tokens. An added token with
// `lstrip` / `rstrip` also swallows the white space before / after it.
//
// Thread safety: immutable; split() may run on many threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

struct AddedToken {
  std::string content;
  std::uint32_t id = 0;
  bool lstrip = false;
  bool rstrip = false;
};

class AddedVocabulary {
 public:
  AddedVocabulary() = default;
  explicit AddedVocabulary(std::vector<AddedToken> tokens);

  // Walks `text` (well-formed UTF-8) left to right: on_plain(begin, end) for
  // each stretch between added tokens (never empty), on_added(id, begin, end)
  // for each added token found.
  template <typename Plain, typename Added>
  void split(std::string_view text, Plain&& on_plain, Added&& on_added) const;

  [[nodiscard]] const std::vector<AddedToken>& tokens() const noexcept { return tokens_; }

 private:
  // The longest added token that starts at `pos`, or nullptr.
  [[nodiscard]] const AddedToken* longest_at(std::string_view text, std::size_t pos) const noexcept;
  static std::size_t white_space_before(std::string_view text, std::size_t pos);
  static std::size_t white_space_after(std::string_view text, std::size_t pos);

  std::vector<AddedToken> tokens_;  // longest first
  bool first_byte_[256] = {};
};

template <typename Plain, typename Added>
void AddedVocabulary::split(std::string_view text, Plain&& on_plain, Added&& on_added) const {
  std::size_t done = 0;
  if (!tokens_.empty()) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      if (!first_byte_[static_cast<unsigned char>(text[pos])]) continue;
      const AddedToken* t = longest_at(text, pos);
      if (t == nullptr) continue;
      std::size_t begin = pos, end = pos + t->content.size();
      if (t->lstrip) begin = std::max(done, white_space_before(text, begin));
      if (t->rstrip) end = white_space_after(text, end);
      if (begin > done) on_plain(done, begin);
      on_added(t->id, begin, end);
      done = end;
      pos = end - 1;
    }
  }
  if (done < text.size()) on_plain(done, text.size());
}

}  // namespace pellorin
