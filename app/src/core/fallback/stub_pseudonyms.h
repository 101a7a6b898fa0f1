// Pseudonym generators of the fallback sanitizer: deterministic, reserved
// values (documentation address ranges, the fictional 555-01xx block, an
// example domain) chosen by the value's 0-based number i in its category.
// They match the engine's generators so a result reads the same whichever
// produced it.
//
// Pure functions; safe on any thread.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace pellorin::stub {

// given.family@example.com; from i = 1600 on the pairs repeat, so i is
// appended to the family name to keep every pseudonym distinct.
[[nodiscard]] QString fakeEmail(std::uint32_t i);
// "+1-555-0100" to "+1-555-0199"; none from i = 100 on.
[[nodiscard]] std::optional<QString> fakePhone(std::uint32_t i);
// 192.0.2.x, 198.51.100.x, 203.0.113.x; none from i = 768 on.
[[nodiscard]] std::optional<QString> fakeIpv4(std::uint32_t i);
// "2001:db8::" and i in lower-case hexadecimal.
[[nodiscard]] QString fakeIpv6(std::uint32_t i);

}  // namespace pellorin::stub
