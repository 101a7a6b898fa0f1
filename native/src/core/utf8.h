// UTF-8 helpers shared by the whole engine.
//
// Engine texts are std::string holding UTF-8. Texts that entered through
// the C interface were validated there (or decoded lossily by a reader), so
// everything downstream may assume well-formed UTF-8 unless a function says
// otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin::utf8 {

// True when `s` is well-formed UTF-8 (no overlongs, no surrogates, nothing
// above U+10FFFF). NUL bytes are well-formed.
[[nodiscard]] bool is_valid(std::string_view s) noexcept;

// Decodes `s`, replacing each maximal invalid subsequence with U+FFFD, the
// way WHATWG and most UTF-8 decoders do.
[[nodiscard]] std::string decode_lossy(std::string_view s);

// Number of bytes of the sequence that starts with lead byte `b` (1 for
// continuation or invalid bytes, so a scan always advances).
[[nodiscard]] constexpr std::size_t sequence_length(unsigned char b) noexcept {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

[[nodiscard]] constexpr bool is_continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// True when `pos` is 0, s.size(), or the start of a character.
[[nodiscard]] inline bool is_boundary(std::string_view s, std::size_t pos) noexcept {
  return pos == 0 || pos == s.size() ||
         (pos < s.size() && !is_continuation(static_cast<unsigned char>(s[pos])));
}

// Decodes the character at `pos` of well-formed UTF-8 and advances `pos`.
[[nodiscard]] char32_t next(std::string_view s, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `cp` (must be a scalar value).
void append(std::string& out, char32_t cp);

// Number of code points (bytes that do not continue a sequence).
[[nodiscard]] std::size_t count_chars(std::string_view s) noexcept;

// Unicode White_Space property.
[[nodiscard]] constexpr bool is_white_space(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// `s` without leading and trailing Unicode white space.
[[nodiscard]] std::string_view trim(std::string_view s) noexcept;

// ASCII lower-casing: A-Z become a-z, every other byte stays.
[[nodiscard]] std::string ascii_lower(std::string_view s);

}  // namespace pellorin::utf8
