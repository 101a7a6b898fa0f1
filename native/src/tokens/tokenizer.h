// Tokenizer: a tokenizer read from a definition in the JSON
// tokenizer-definition format (tokenizer.json).
//
//   auto tok = Tokenizer::from_definition(json);
//   if (!tok) ...;                                  // tok.error(): why not
//   auto enc = tok->encode("Ada Lovelace wrote");   // ids + byte offsets
//   auto n = tok->count(text);
//
// Supported definitions (anything else is refused with a message, never
// half-read):
//  - model BPE with a byte-level pre-tokenizer (no added prefix space) and
//    an NFKC normaliser or none;
//  - model WordPiece with the BERT normaliser (clean text, CJK spacing, no
//    lower-casing, accents kept) and the BERT pre-tokenizer.
// Added tokens are matched in the raw text first and always give their id.
// No special tokens are added (no template is applied); the definition's
// truncation, if any, is applied; padding and decoders are not used.
//
// Thread safety: immutable after from_definition(); encode() and count()
// may run on several threads at once. Per-thread instances of the built-in
// vocabularies live in tokenizer_slots.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellorin {

// One encoded text: token ids and, for each token, its byte range in the
// text that was encoded (end exclusive). WordPiece ranges always fall on
// character boundaries; a byte-level BPE token may cover part of a
// character. A range may be wider than the token when normalisation changed
// the characters behind it (all tokens of a changed stretch then share it).
struct TokenizerEncoding {
  std::vector<std::uint32_t> ids;
  std::vector<std::pair<std::size_t, std::size_t>> offsets;
};

class Tokenizer {
 public:
  // Parses `json` (copied as needed; nothing refers to it afterwards).
  // Errors: malformed JSON, a missing or mistyped field, an unsupported
  // component, a vocabulary that does not fit its merges.
  [[nodiscard]] static std::expected<Tokenizer, std::string> from_definition(std::string_view json);

  Tokenizer(Tokenizer&&) noexcept;
  Tokenizer& operator=(Tokenizer&&) noexcept;
  ~Tokenizer();

  // Encodes `text`. Error: `text` is not well-formed UTF-8, or the
  // pre-tokenizer's pattern matcher hit a resource limit.
  [[nodiscard]] std::expected<TokenizerEncoding, std::string> encode(std::string_view text) const;

  // The number of tokens encode() would give (text that is not well-formed
  // UTF-8 is counted after lossy decoding). Error: as encode().
  [[nodiscard]] std::expected<std::uint64_t, std::string> count(std::string_view text) const;

  // The id of an added token or a model vocabulary entry, as spelled in the
  // definition's vocabulary for WordPiece or in plain UTF-8 for byte-level BPE.
  [[nodiscard]] std::optional<std::uint32_t> token_to_id(std::string_view token) const;

  // The definition's truncation length, when it has one.
  [[nodiscard]] std::optional<std::size_t> max_length() const noexcept;

  struct Impl;

 private:
  explicit Tokenizer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pellorin
