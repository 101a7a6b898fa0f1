// The two OpenAI encodings, cl100k_base and o200k_base, built once per
// process from the rank tables built into the library.
//
//   auto enc = cl100k_encoding();
//   if (!enc) return std::unexpected(enc.error());   // Internal
//   auto n = (*enc)->count(text);
//
// Thread safety: the first call from any thread builds the encoding while
// concurrent first calls wait; afterwards the encoding is shared read-only.
// A failed build leaves nothing behind, so the next call tries again.
// Errors: Internal, "cl100k_base init failed: " / "o200k_base init failed: "
// followed by the reason.
#pragma once

#include <string_view>

#include "core/engine_error.h"
#include "tokens/rank_bpe_encoding.h"

namespace pellorin {

[[nodiscard]] Expected<const RankBpeEncoding*> cl100k_encoding();
[[nodiscard]] Expected<const RankBpeEncoding*> o200k_encoding();

// The published pre-split patterns of the two encodings.
inline constexpr std::string_view kCl100kPattern =
    R"((?i:'s|'t|'re|'ve|'m|'ll|'d)|[^\r\n\p{L}\p{N}]?\p{L}+|\p{N}{1,3}| ?[^\s\p{L}\p{N}]+[\r\n]*|\s*[\r\n]+|\s+(?!\S)|\s+)";
inline constexpr std::string_view kO200kPattern =
    R"([^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]*[\p{Ll}\p{Lm}\p{Lo}\p{M}]+(?i:'s|'t|'re|'ve|'m|'ll|'d)?|[^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]+[\p{Ll}\p{Lm}\p{Lo}\p{M}]*(?i:'s|'t|'re|'ve|'m|'ll|'d)?|\p{N}{1,3}| ?[^\s\p{L}\p{N}]+[\r\n/]*|\s*[\r\n]+|\s+(?!\S)|\s+)";

}  // namespace pellorin
