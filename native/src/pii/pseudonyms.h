// Pseudonyms: realistic stand-ins for addresses, names and phone numbers,
// all taken from reserved documentation ranges so none can belong to
// anyone.
//
// Each generator is a pure function of i, the value's 0-based number within
// its category in one call; `fake_ipv4` and `fake_phone` run out (nullopt)
// and the caller falls back to the category token.
//
// Thread safety: stateless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellorin {

// 192.0.2.x, 198.51.100.x, 203.0.113.x (RFC 5737); nullopt from i = 768.
[[nodiscard]] std::optional<std::string> fake_ipv4(std::uint32_t i);
// 2001:db8:: + i in lower-case hex (RFC 3849).
[[nodiscard]] std::string fake_ipv6(std::uint32_t i);
// "Given Family", the number glued to the family name from i = 1600.
[[nodiscard]] std::string fake_name(std::uint32_t i);
// given.family[i]@example.com (RFC 2606).
[[nodiscard]] std::string fake_email(std::uint32_t i);
// +1-555-0100 .. +1-555-0199, the fictional block; nullopt from i = 100.
[[nodiscard]] std::optional<std::string> fake_phone(std::uint32_t i);

// `text` with its first character upper-cased by the full Unicode mapping
// (which may give several characters: "ß" becomes "SS"); the rest unchanged.
[[nodiscard]] std::string capitalize(std::string_view text);

}  // namespace pellorin
