// Fast searches for the seed bytes of the region filters and the digit
// index: SSE2 sixteen bytes at a time where available (the label triples
// and key markers 32 at a time where the processor has AVX2), plain loops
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

// Where an access key can hold its marker: a "-" or "_" after an ASCII
// lower-case letter, a "." before "e" or after "G", an "A" before "K", "S"
// or "I". Prose is full of "." and "-"; these few neighbours, checked
// sixteen bytes at a time, turn nearly all of them away.
[[nodiscard]] std::size_t find_key_marker(std::string_view text, std::size_t from) noexcept;

// The start of any of the letter triples in `triples` ("mrnmed": "mrn" or
// "med"; one to four triples, lower case), each letter in either ASCII
// case. A third character 0x80 stands for any byte >= 0x80.
[[nodiscard]] std::size_t find_folded_triple(std::string_view text, std::size_t from, std::string_view triples) noexcept;

// The start of any of the letter pairs in `pairs` ("mrme": "mr" or "me";
// one to four pairs, lower case), each letter in either ASCII case.
[[nodiscard]] std::size_t find_folded_pair(std::string_view text, std::size_t from, std::string_view pairs) noexcept;

}  // namespace pellorin::byte_search
