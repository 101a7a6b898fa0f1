// count_tokens: how many tokens a text is for the chosen model family.
//
// Codes: 0 cl100k_base, 1 o200k_base, 2 the built-in byte-level BPE
// vocabulary, anything else the character estimate ceil(chars / 4).
// Counts saturate at 4,294,967,295.
//
// Thread safety: any number of threads may count at once.
// Errors: TokenizerVocabMissing when a vocabulary is not available,
// Internal when an encoder fails.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<std::uint32_t> count_tokens(std::string_view text, std::uint8_t code);

// Code 2: the calling thread's tokenizer of the built-in byte-level BPE
// vocabulary, without special tokens. Errors: TokenizerVocabMissing when the
// thread's vocabulary is absent; Internal ("claude encode failed: ...").
[[nodiscard]] Expected<std::uint32_t> count_claude_tokens(std::string_view text);

// The character estimate; cannot fail.
[[nodiscard]] std::uint32_t estimate_tokens(std::string_view text) noexcept;

}  // namespace pellorin
