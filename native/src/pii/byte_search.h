// Fast searches for the seed bytes of the region filters and the digit
// index: SSE2 sixteen bytes at a time where available, plain loops
// elsewhere. Each returns the first position at or after `from` that
// qualifies, or text.size().
#pragma once

#include <cstddef>
#include <string_view>

namespace pellorin::byte_search {

// An ASCII digit, or (when `high`) also any byte >= 0x80.
[[nodiscard]] std::size_t find_digit(std::string_view text, std::size_t from, bool high) noexcept;

// Any of the bytes of `bytes` (one to four).
[[nodiscard]] std::size_t find_any(std::string_view text, std::size_t from, std::string_view bytes) noexcept;

// As find_any, and `accept` (called with the text and the position) must
// accept the byte too. For bytes that are common in text but a seed only
// beside certain others: checking them inside the search loop costs a few
// instructions each, where returning every one to the caller restarts the
// search once per byte.
[[nodiscard]] std::size_t find_any_accepted(std::string_view text, std::size_t from, std::string_view bytes,
                                            bool (*accept)(std::string_view, std::size_t) noexcept) noexcept;

// The start of any of the letter triples in `triples` ("mrnmed": "mrn" or
// "med"; one to four triples, lower case), each letter in either ASCII
// case. A third character 0x80 stands for any byte >= 0x80.
[[nodiscard]] std::size_t find_folded_triple(std::string_view text, std::size_t from, std::string_view triples) noexcept;

// The start of any of the letter pairs in `pairs` ("mrme": "mr" or "me";
// one to four pairs, lower case), each letter in either ASCII case.
[[nodiscard]] std::size_t find_folded_pair(std::string_view text, std::size_t from, std::string_view pairs) noexcept;

}  // namespace pellorin::byte_search
