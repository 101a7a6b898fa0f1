#include "pii/pseudonyms.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdio>

#include "core/utf8.h"

namespace pellorin {
namespace {

constexpr std::array<std::string_view, 40> kGivenNames{
    "alex",   "blake", "casey", "dana",   "eli",   "flynn",  "gray",   "harper", "indigo",  "jordan",
    "kai",    "logan", "morgan", "noel",  "quinn", "riley",  "sage",   "tatum",  "reese",   "val",
    "wren",   "yael",  "ari",   "ben",    "chloe", "devon",  "emery",  "frankie", "gabe",   "hayden",
    "ira",    "jamie", "kendall", "lane", "marlow", "nico",  "orion",  "parker", "rowan",   "shannon",
};

constexpr std::array<std::string_view, 40> kFamilyNames{
    "abbott", "bennett", "carver", "dalton", "everly",  "fisher",  "grant", "holmes", "irving", "jensen",
    "keller", "lawson",  "mercer", "novak",  "oakley",  "pierce",  "quill", "rhodes", "sawyer", "turner",
    "underhill", "vargas", "whitman", "xiong", "yates", "zhang",  "ashford", "brooks", "cortez", "delgado",
    "ellis",  "foster",  "gibbs",  "holt",   "ingram",  "jackson", "klein", "lyons",  "monroe", "norton",
};

// Names repeat after 1600 pairs; from then on the number keeps them apart.
constexpr std::uint32_t kNamePairs = 1600;

constexpr std::string_view kExampleDomain = "example.com";

}  // namespace

std::optional<std::string> fake_ipv4(std::uint32_t i) {
  static constexpr std::array<std::string_view, 3> kNetworks{"192.0.2", "198.51.100", "203.0.113"};
  if (i >= 768) return std::nullopt;
  std::string out(kNetworks[i / 256]);
  out += '.';
  out += std::to_string(i % 256);
  return out;
}

std::string fake_ipv6(std::uint32_t i) {
  char hex[16];
  const int n = std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(i));
  return "2001:db8::" + std::string(hex, static_cast<std::size_t>(n));
}

std::string fake_name(std::uint32_t i) {
  std::string out = capitalize(kGivenNames[(i / 40) % 40]);
  out += ' ';
  out += capitalize(kFamilyNames[i % 40]);
  if (i >= kNamePairs) out += std::to_string(i);
  return out;
}

std::string fake_email(std::uint32_t i) {
  std::string out(kGivenNames[(i / 40) % 40]);
  out += '.';
  out += kFamilyNames[i % 40];
  if (i >= kNamePairs) out += std::to_string(i);
  out += '@';
  out += kExampleDomain;
  return out;
}

std::optional<std::string> fake_phone(std::uint32_t i) {
  if (i >= 100) return std::nullopt;
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "+1-555-01%02u", static_cast<unsigned>(i));
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string capitalize(std::string_view text) {
  if (text.empty()) return {};
  std::size_t pos = 0;
  const char32_t first = utf8::next(text, pos);
  std::string out;
  if (first < 0x80) {
    out.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : static_cast<char>(first));
  } else {
    // Full case mapping of one character gives at most three; room to spare.
    UChar src[2];
    int32_t src_len = 0;
    U16_APPEND_UNSAFE(src, src_len, static_cast<UChar32>(first));
    UChar dst[16];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToUpper(dst, 16, src, src_len, "", &status);
    if (U_FAILURE(status) || n > 16) {
      out.append(text.substr(0, pos));  // leave the character as it was
    } else {
      for (int32_t k = 0; k < n;) {
        UChar32 c;
        U16_NEXT(dst, k, n, c);
        utf8::append(out, static_cast<char32_t>(c));
      }
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace pellorin
