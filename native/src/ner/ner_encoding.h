// The name model's vocabulary: token counts for window splitting, window
// encoding and the special-token ids, all through the calling thread's own
// copy of the built-in WordPiece definition.
//
// Thread safety: any thread may call; each thread parses the definition on
// its first use and keeps it for its lifetime. No function fails loudly:
// an absent vocabulary or a failed encoding gives 0 or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ner/ner_windows.h"

namespace pellorin {

// The model sees at most this many positions; a window's ids are cut so
// that "[CLS]" and "[SEP]" still fit.
inline constexpr std::size_t kNerMaxSequence = 512;
inline constexpr std::size_t kNerMaxWindowIds = kNerMaxSequence - 2;

struct NerEncodedWindow {
  std::size_t start = 0;  // the window's start in the text
  std::vector<std::int64_t> ids;
  // Per token: byte range relative to the window start (end exclusive).
  std::vector<std::pair<std::size_t, std::size_t>> offsets;
};

struct NerSpecialIds {
  std::int64_t cls = 0;
  std::int64_t sep = 0;
  std::int64_t pad = 0;
};

// Tokens of `piece` without special tokens; 0 when the vocabulary is
// absent or encoding fails.
[[nodiscard]] std::size_t ner_token_count(std::string_view piece);

// The window's text encoded without special tokens (at most
// kNerMaxWindowIds ids); nothing when the vocabulary is absent or encoding
// fails.
[[nodiscard]] std::optional<NerEncodedWindow> ner_encode_window(std::string_view text, NerWindow window);

// The ids of "[CLS]", "[SEP]" and "[PAD]"; nothing when the vocabulary is
// absent or lacks one of them.
[[nodiscard]] std::optional<NerSpecialIds> ner_special_ids();

}  // namespace pellorin
