// The data of the pseudonyms, shared by the engine and the in-app fallback
// so a result reads the same whichever produced it: the two name tables
// and the reserved ranges every generated value comes from (none can
// belong to anyone). Each side writes its own generators over these.
//
// For the value numbered i (0 for the first of a category in one call):
//   name   given [(i / 40) % 40], family [i % 40]; from i = kNamePairs on,
//          i is appended to the family name so values stay distinct;
//   e-mail the same pair in lower case, "given.family[i]@" kEmailDomain;
//   IPv4   kIpv4Networks[i / 256] "." (i % 256), none from i = kIpv4Values;
//   IPv6   kIpv6Prefix and i in lower-case hexadecimal;
//   phone  kPhonePrefix and i in two digits, none from i = kPhoneValues.
//
// Constant data; safe on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pellorin::common {

inline constexpr std::array<std::string_view, 40> kGivenNames{
    "alex", "blake", "casey",   "dana", "eli",    "flynn", "gray",  "harper", "indigo",  "jordan",
    "kai",  "logan", "morgan",  "noel", "quinn",  "riley", "sage",  "tatum",  "reese",   "val",
    "wren", "yael",  "ari",     "ben",  "chloe",  "devon", "emery", "frankie", "gabe",   "hayden",
    "ira",  "jamie", "kendall", "lane", "marlow", "nico",  "orion", "parker", "rowan",   "shannon",
};

inline constexpr std::array<std::string_view, 40> kFamilyNames{
    "abbott", "bennett", "carver",  "dalton", "everly", "fisher",  "grant",   "holmes", "irving", "jensen",
    "keller", "lawson",  "mercer",  "novak",  "oakley", "pierce",  "quill",   "rhodes", "sawyer", "turner",
    "underhill", "vargas", "whitman", "xiong", "yates", "zhang",   "ashford", "brooks", "cortez", "delgado",
    "ellis",  "foster",  "gibbs",   "holt",   "ingram", "jackson", "klein",   "lyons",  "monroe", "norton",
};

// Distinct (given, family) pairs; later values get their number appended.
inline constexpr std::uint32_t kNamePairs = 40u * 40u;

// A second-level domain reserved for documentation (RFC 2606).
inline constexpr std::string_view kEmailDomain = "example.com";

// The documentation networks of RFC 5737, 256 addresses each.
inline constexpr std::array<std::string_view, 3> kIpv4Networks{"192.0.2", "198.51.100", "203.0.113"};
inline constexpr std::uint32_t kIpv4Values = 3u * 256u;

// The documentation prefix of RFC 3849.
inline constexpr std::string_view kIpv6Prefix = "2001:db8::";

// The fictional block 555-0100 to 555-0199 of the North American plan.
inline constexpr std::string_view kPhonePrefix = "+1-555-01";
inline constexpr std::uint32_t kPhoneValues = 100;

}  // namespace pellorin::common
