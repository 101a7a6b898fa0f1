/*
 * Maps a tokenizer code to a token count: codes 0 and 1 go through the shared cl100k_base and
 * o200k_base encodings, code 2 through the calling thread's tokenizer, and any other code to a
 * character estimate that cannot fail. Each path clamps its count to 32 bits, and encoder failures
 * become Internal errors prefixed with the encoding's name.
 */
#include "tokens/count_tokens.h"

#include <limits>

#include "core/utf8.h"
#include "tokens/openai_encodings.h"
#include "tokens/tokenizer_slots.h"

namespace pellorin {
namespace {

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// Counts above 4,294,967,295 clamp to that value instead of wrapping.
std::uint32_t saturate(std::uint64_t n) noexcept {
  return n > kU32Max ? static_cast<std::uint32_t>(kU32Max) : static_cast<std::uint32_t>(n);
}

Expected<std::uint32_t> count_with(Expected<const RankBpeEncoding*> encoding, std::string_view name,
                                   std::string_view text) {
  // A failed encoding build passes its own error through unchanged.
  if (!encoding) return std::unexpected(std::move(encoding.error()));
  auto n = (*encoding)->count(text);
  if (!n) return engine_error(EngineErrorKind::Internal, std::string(name) + " encode failed: " + n.error());
  return saturate(*n);
}

}  // namespace

Expected<std::uint32_t> count_claude_tokens(std::string_view text) {
  const Tokenizer* tokenizer = tokenizer_bpe_tls_init();
  if (tokenizer == nullptr)
    return engine_error(EngineErrorKind::TokenizerVocabMissing, "claude vocabulary could not be parsed");
  auto n = tokenizer->count(text);
  if (!n) return engine_error(EngineErrorKind::Internal, "claude encode failed: " + n.error());
  return saturate(*n);
}

std::uint32_t estimate_tokens(std::string_view text) noexcept {
  const std::size_t n = utf8::count_chars(text);
  if (n == 0) return 0;
  // Ceiling of chars / 4 without overflow: 9 characters give (9 - 1) / 4 + 1 = 3, and 8 give 2.
  return saturate((static_cast<std::uint64_t>(n) - 1) / 4 + 1);
}

Expected<std::uint32_t> count_tokens(std::string_view text, std::uint8_t code) {
  switch (code) {
    case 0:
      return count_with(cl100k_encoding(), "cl100k_base", text);
    case 1:
      return count_with(o200k_encoding(), "o200k_base", text);
    case 2:
      return count_claude_tokens(text);
    default:
      return estimate_tokens(text);
  }
}

}  // namespace pellorin
