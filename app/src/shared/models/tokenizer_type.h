// TokenizerType: which model family's token counting applies.
//
// Each value carries the byte the engine's request record receives and the
// label the model selector shows. Plain data; safe on any thread.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace pellorin {

enum class TokenizerType : std::uint8_t {
  cl100kBase,  // never offered by a screen; the engine reads wire code 0 as cl100k_base
  o200kBase,
  claude,
  charCount,
};

inline constexpr std::array<TokenizerType, 4> kAllTokenizerTypes = {
    TokenizerType::cl100kBase, TokenizerType::o200kBase, TokenizerType::claude, TokenizerType::charCount};

// The model selector's choices, in the order it lists them.
inline constexpr std::array<TokenizerType, 3> kSelectableTokenizerTypes = {
    TokenizerType::o200kBase, TokenizerType::claude, TokenizerType::charCount};

[[nodiscard]] std::uint8_t wireCode(TokenizerType type);
[[nodiscard]] QString label(TokenizerType type);
// "TokenizerType.claude" and so on.
[[nodiscard]] QString toString(TokenizerType type);

}  // namespace pellorin
