/*
 * Turns a value's number within its category into a replacement string, using the shared name
 * tables, networks and prefixes, so each generator depends only on i. `capitalize` upper-cases a
 * name's first character: a plain ASCII shift, or ICU's full mapping for other characters.
 */
#include "pii/pseudonyms.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdio>

#include "core/utf8.h"
#include "pellorin_common/pseudonym_data.h"

namespace pellorin {

// The name tables and ranges are shared with the app's fallback.
using common::kFamilyNames;
using common::kGivenNames;
using common::kNamePairs;

std::optional<std::string> fake_ipv4(std::uint32_t i) {
  // i / 256 picks the network and i % 256 the last octet, so i = 513 gives the third network with
  // ".1".
  if (i >= common::kIpv4Values) return std::nullopt;
  std::string out(common::kIpv4Networks[i / 256]);
  out += '.';
  out += std::to_string(i % 256);
  return out;
}

std::string fake_ipv6(std::uint32_t i) {
  char hex[16];
  // "%x" writes i in lower-case hex without leading zeros, at most eight digits; n is that length.
  const int n = std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(i));
  return std::string(common::kIpv6Prefix) + std::string(hex, static_cast<std::size_t>(n));
}

std::string fake_name(std::uint32_t i) {
  // i % 40 picks the family name and (i / 40) % 40 the given name, so i = 41 gives the second of
  // each; the pairs repeat every 1600.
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
  out += common::kEmailDomain;
  return out;
}

std::optional<std::string> fake_phone(std::uint32_t i) {
  if (i >= common::kPhoneValues) return std::nullopt;
  char digits[12];
  // "%02u" pads to two digits: i = 7 gives "07".
  const int n = std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(i));
  return std::string(common::kPhonePrefix) + std::string(digits, static_cast<std::size_t>(n));
}

std::string capitalize(std::string_view text) {
  if (text.empty()) return {};
  std::size_t pos = 0;
  // pos now points just past the first character, where the unchanged tail begins.
  const char32_t first = utf8::next(text, pos);
  std::string out;
  if (first < 0x80) {
    out.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : static_cast<char>(first));
  } else {
    // Full case mapping of one character gives at most three; room to spare.
    UChar src[2];
    int32_t src_len = 0;
    // One or two UTF-16 units: src has room for any code point.
    U16_APPEND_UNSAFE(src, src_len, static_cast<UChar32>(first));
    UChar dst[16];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToUpper(dst, 16, src, src_len, "", &status);
    if (U_FAILURE(status) || n > 16) {
      // On failure, the first character's original bytes are kept.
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
