#include "pii/validators.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/utf8.h"

namespace pellorin {
namespace {

constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// The ASCII digits of a text in order. Identifiers here have at most 15
// digits; anything longer only needs its count, to fail the length test.
struct DigitList {
  static constexpr std::size_t kKept = 32;
  std::array<std::uint8_t, kKept> d{};
  std::size_t n = 0;

  explicit DigitList(std::string_view text) noexcept {
    for (const char c : text) {
      if (!is_ascii_digit(c)) continue;
      if (n < kKept) d[n] = static_cast<std::uint8_t>(c - '0');
      ++n;
    }
  }
  [[nodiscard]] std::uint8_t operator[](std::size_t i) const noexcept { return d[i]; }
};

template <std::size_t N>
unsigned weighted_sum(const DigitList& digits, const std::array<unsigned, N>& weights) noexcept {
  unsigned s = 0;
  for (std::size_t i = 0; i < N; ++i) s += digits[i] * weights[i];
  return s;
}

}  // namespace

bool luhn_passes(std::string_view digits) noexcept {
  unsigned sum = 0;
  bool doubled = false;
  for (std::size_t i = digits.size(); i-- > 0;) {
    unsigned v = is_ascii_digit(digits[i]) ? static_cast<unsigned>(digits[i] - '0') : 0;
    if (doubled) {
      v *= 2;
      if (v > 9) v -= 9;
    }
    sum += v;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

bool validate_iban(std::string_view text) noexcept {
  // Compact form: every Unicode white-space character removed.
  std::array<char, 34> compact{};
  std::size_t len = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;  // ASCII, the usual case: no decoding
      if (utf8::is_white_space(static_cast<unsigned char>(text[at]))) continue;
    } else if (utf8::is_white_space(utf8::next(text, pos))) {
      continue;
    }
    for (std::size_t k = at; k < pos; ++k) {
      if (len == compact.size()) return false;  // longer than 34 bytes
      compact[len++] = text[k];
    }
  }
  if (len < 15) return false;
  // The remainder is taken only when the number grows large: one division
  // per character made a chain of dependent divisions the length of the
  // number, the dearest part of a check that runs on every IBAN found.
  std::uint64_t remainder = 0;
  auto feed = [&remainder](unsigned digit) {
    remainder = remainder * 10 + digit;
    if (remainder >= 100'000'000'000'000'000ull) remainder %= 97;
  };
  for (std::size_t k = 0; k < len; ++k) {
    const char c = compact[k + 4 < len ? k + 4 : k + 4 - len];  // the first four characters move to the end
    if (is_ascii_digit(c)) {
      feed(static_cast<unsigned>(c - '0'));
    } else if (is_upper(c)) {
      const unsigned v = static_cast<unsigned>(c - 'A') + 10;
      feed(v / 10);
      feed(v % 10);
    } else {
      return false;
    }
  }
  return remainder % 97 == 1;
}

bool validate_ipv6(std::string_view text) noexcept {
  if (text.find("::") != std::string_view::npos) return true;
  if (text.empty()) return false;
  std::size_t parts = 1;
  bool hex_letter = false;
  for (const char c : text) {
    if (c == ':') ++parts;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) hex_letter = true;
  }
  return parts >= 5 || hex_letter;
}

bool validate_luhn(std::string_view text) noexcept {
  // The digit string: the ASCII digits kept as text. Cards have at most 19
  // digits; a longer text is judged on all of its digits all the same.
  unsigned sum = 0;
  bool doubled = false;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (!is_ascii_digit(text[i])) continue;
    unsigned v = static_cast<unsigned>(text[i] - '0');
    if (doubled) {
      v *= 2;
      if (v > 9) v -= 9;
    }
    sum += v;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

bool validate_il_national_id(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 9) return false;
  unsigned s = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    unsigned v = d[i] * (i % 2 == 0 ? 1u : 2u);
    if (v > 9) v -= 9;
    s += v;
  }
  return d[8] == (10 - s % 10) % 10;
}

bool validate_always(std::string_view) noexcept { return true; }

bool validate_nhs_number(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 10) return false;
  const unsigned r = weighted_sum(d, std::array<unsigned, 9>{10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  if (r == 1) return false;
  const unsigned check = r == 0 ? 0 : 11 - r;
  return d[9] == check;
}

bool validate_ca_sin(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 9 || d[0] == 0 || d[0] == 8) return false;
  std::array<char, 9> digits{};
  for (std::size_t i = 0; i < 9; ++i) digits[i] = static_cast<char>('0' + d[i]);
  return luhn_passes(std::string_view(digits.data(), digits.size()));
}

bool validate_jp_my_number(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 12) return false;
  const unsigned r = weighted_sum(d, std::array<unsigned, 11>{6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
  const unsigned check = r <= 1 ? 0 : 11 - r;
  return d[11] == check;
}

bool validate_de_steuer_id(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 11 || d[0] == 0) return false;
  unsigned p = 10;
  for (std::size_t i = 0; i < 10; ++i) {
    unsigned s = (d[i] + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  unsigned check = 11 - p;
  if (check == 10) check = 0;
  return d[10] == check;
}

bool validate_fr_nir(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 15 || (d[0] != 1 && d[0] != 2)) return false;
  unsigned r = 0;
  for (std::size_t i = 0; i < 13; ++i) r = (r * 10 + d[i]) % 97;
  return 97 - r == static_cast<unsigned>(d[13] * 10 + d[14]);
}

bool validate_it_codice_fiscale(std::string_view text) noexcept {
  // Values of a character at an odd position (1st, 3rd, ...): digits 0-9,
  // then letters A-Z, as the check-character table publishes them.
  static constexpr std::array<unsigned, 36> kOdd{
      1, 0, 5, 7, 9, 13, 15, 17, 19, 21,                                   // 0-9
      1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12,  // A-S
      14, 16, 10, 22, 25, 24, 23,                                          // T-Z
  };
  if (text.size() != 16) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = text[i];
    unsigned index;
    unsigned plain;
    if (is_ascii_digit(c)) {
      index = static_cast<unsigned>(c - '0');
      plain = index;
    } else if (is_upper(c)) {
      plain = static_cast<unsigned>(c - 'A');
      index = 10 + plain;
    } else {
      return false;
    }
    sum += (i % 2 == 0) ? kOdd[index] : plain;  // i = 0 is position 1, an odd one
  }
  return text[15] == static_cast<char>('A' + sum % 26);
}

bool validate_es_dni(std::string_view text) noexcept {
  static constexpr std::string_view kLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
  if (text.size() != 9) return false;
  unsigned long n = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = text[i];
    unsigned v;
    if (is_ascii_digit(c)) {
      v = static_cast<unsigned>(c - '0');
    } else if (c == 'X' || c == 'Y' || c == 'Z') {
      v = static_cast<unsigned>(c - 'X');
    } else {
      return false;
    }
    n = n * 10 + v;
  }
  return text[8] == kLetters[n % 23];
}

bool validate_au_tfn(std::string_view text) noexcept {
  const DigitList raw(text);
  if (raw.n != 8 && raw.n != 9) return false;
  std::array<unsigned, 9> d{};
  const std::size_t shift = 9 - raw.n;  // an 8-digit number gets a leading 0
  for (std::size_t i = 0; i < raw.n; ++i) d[i + shift] = raw[i];
  bool all_same = true;
  for (std::size_t i = 1; i < 9; ++i) all_same = all_same && d[i] == d[0];
  if (all_same) return false;
  static constexpr std::array<unsigned, 9> kWeights{1, 4, 3, 7, 5, 8, 6, 9, 10};
  unsigned s = 0;
  for (std::size_t i = 0; i < 9; ++i) s += d[i] * kWeights[i];
  return s % 11 == 0;
}

bool validate_nl_bsn(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 9) return false;
  const unsigned s = weighted_sum(d, std::array<unsigned, 8>{9, 8, 7, 6, 5, 4, 3, 2});
  return d[8] == s % 11;
}

bool validate_kr_rrn(std::string_view text) noexcept {
  const DigitList d(text);
  if (d.n != 13) return false;
  const unsigned month = d[2] * 10u + d[3];
  const unsigned day = d[4] * 10u + d[5];
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool has_digit(std::string_view text) noexcept {
  for (const char c : text)
    if (is_ascii_digit(c)) return true;
  return false;
}

bool validate_npi(std::string_view text) noexcept {
  if (text.size() != 10) return false;
  std::array<char, 15> digits{'8', '0', '8', '4', '0'};
  for (std::size_t i = 0; i < 10; ++i) {
    if (!is_ascii_digit(text[i])) return false;
    digits[5 + i] = text[i];
  }
  return luhn_passes(std::string_view(digits.data(), digits.size()));
}

bool validate_dea(std::string_view text) noexcept {
  static constexpr std::string_view kFirst = "ABCDEFGHJKLMNPRSTUWX";
  if (text.size() != 9) return false;
  if (kFirst.find(text[0]) == std::string_view::npos || !is_upper(text[1])) return false;
  std::array<unsigned, 7> d{};
  for (std::size_t i = 0; i < 7; ++i) {
    if (!is_ascii_digit(text[2 + i])) return false;
    d[i] = static_cast<unsigned>(text[2 + i] - '0');
  }
  return (d[0] + d[2] + d[4] + 2 * (d[1] + d[3] + d[5])) % 10 == d[6];
}

}  // namespace pellorin
