// Splitting a text into the windows the name model classifies.
//
//   auto windows = ner_split_windows(text, ner_token_count, kNerWindowTokens, kNerMaxWindows);
//
// A window is a byte range of the text of at most `window_limit` tokens
// (unless one word alone is longer), built from whole sentences or lines
// where they fit, from runs of words where a sentence is too long. Windows
// never overlap and come in text order.
//
// Thread safety: pure; the counter is called on the caller's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace pellorin {

inline constexpr std::size_t kNerWindowTokens = 250;
inline constexpr std::size_t kNerMaxWindows = 64;

struct NerWindow {
  std::size_t start = 0;  // byte offsets into the text, end exclusive
  std::size_t end = 0;
};

// Number of model tokens of a piece of text (0 when it cannot be counted).
using NerTokenCounter = std::function<std::size_t(std::string_view)>;

// Segments end at a line feed (which belongs to neither side) and after
// ".", "!", "?" or "…" followed by a space, tab, line feed, form feed or
// carriage return; segments are trimmed and empty ones dropped. A segment
// over the limit is cut at words into pieces; pieces join windows while the
// window stays within the limit, each piece counting at least 1. Splitting
// stops once `max_windows` windows are closed: the rest of the text is
// never counted.
[[nodiscard]] std::vector<NerWindow> ner_split_windows(std::string_view text, const NerTokenCounter& count,
                                                       std::size_t window_limit, std::size_t max_windows);

}  // namespace pellorin
