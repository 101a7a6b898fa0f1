// The check-digit and plausibility tests of the validated PII categories,
// written once for the engine and the in-app fallback.
//
//   if (pellorin::common::validate_nhs_number(match)) ... replace it ...
//
// Each takes the matched text as UTF-8, exactly as it stands (spaces,
// dashes and dots included), and answers whether it is a real identifier of
// its kind. Most read only the ASCII digits of the text (the "digit list");
// other decimal digits are skipped, so a number written in, say,
// Arabic-Indic digits has fewer digits than it looks and usually fails a
// length test. A text of non-ASCII letters fails every test that reads
// letters, whatever its length in bytes or UTF-16 units.
//
// Two steps stay with each side: taking the white space out of an IBAN
// (the engine walks UTF-8, the fallback UTF-16; both remove the Unicode
// white space) and what a card number without any ASCII digit means (the
// engine lets it pass, the fallback does not).
//
// Pure functions: no state, no allocation, no exceptions; safe on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pellorin::common {

namespace check_digits_detail {

constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// The ASCII digits of a text in order. Identifiers here have at most 15
// digits; anything longer only needs its count, to fail the length test.
struct DigitList {
  static constexpr std::size_t kKept = 32;
  std::array<std::uint8_t, kKept> d{};
  std::size_t n = 0;

  constexpr explicit DigitList(std::string_view text) noexcept {
    for (const char c : text) {
      if (!is_ascii_digit(c)) continue;
      if (n < kKept) d[n] = static_cast<std::uint8_t>(c - '0');
      ++n;
    }
  }
  [[nodiscard]] constexpr std::uint8_t operator[](std::size_t i) const noexcept { return d[i]; }
};

// The Luhn sum from the right: every second digit doubled (less 9 above
// 9), divisible by 10. A non-digit is skipped or counts as a 0 in its place.
template <bool kSkipNonDigits>
constexpr bool luhn_sum_passes(std::string_view text) noexcept {
  unsigned sum = 0;
  bool doubled = false;
  for (std::size_t i = text.size(); i-- > 0;) {
    unsigned v = 0;
    if (is_ascii_digit(text[i])) {
      v = static_cast<unsigned>(text[i] - '0');
    } else if constexpr (kSkipNonDigits) {
      continue;
    }
    if (doubled) {
      v *= 2;
      if (v > 9) v -= 9;
    }
    sum += v;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

template <std::size_t N>
constexpr unsigned weighted_sum(const DigitList& digits, const std::array<unsigned, N>& weights) noexcept {
  unsigned s = 0;
  for (std::size_t i = 0; i < N; ++i) s += digits[i] * weights[i];
  return s;
}

}  // namespace check_digits_detail

// Luhn sum over `digits` from the right; a non-digit counts as 0 in its
// place; an empty text passes.
[[nodiscard]] constexpr bool luhn_passes(std::string_view digits) noexcept {
  return check_digits_detail::luhn_sum_passes<false>(digits);
}

[[nodiscard]] constexpr bool has_digit(std::string_view text) noexcept {
  for (const char c : text)
    if (check_digits_detail::is_ascii_digit(c)) return true;
  return false;
}

// ISO 7064 MOD 97-10 over an IBAN whose white space is already removed:
// 15 to 34 characters, upper-case letters and ASCII digits only.
[[nodiscard]] constexpr bool iban_compact_passes(std::string_view compact) noexcept {
  using check_digits_detail::is_ascii_digit;
  using check_digits_detail::is_upper;
  const std::size_t len = compact.size();
  if (len < 15 || len > 34) return false;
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

// "::", five or more groups, or a hex letter.
[[nodiscard]] constexpr bool validate_ipv6(std::string_view text) noexcept {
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

// Payment cards: the Luhn sum over the ASCII digits (a text without any
// passes). Cards have at most 19 digits; a longer text is judged on all of
// its digits all the same.
[[nodiscard]] constexpr bool validate_luhn(std::string_view text) noexcept {
  return check_digits_detail::luhn_sum_passes<true>(text);
}

// Israeli identity number.
[[nodiscard]] constexpr bool validate_il_national_id(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 9) return false;
  unsigned s = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    unsigned v = d[i] * (i % 2 == 0 ? 1u : 2u);
    if (v > 9) v -= 9;
    s += v;
  }
  return d[8] == (10 - s % 10) % 10;
}

// NHS number: modulus 11; a check value of 10 is never issued.
[[nodiscard]] constexpr bool validate_nhs_number(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 10) return false;
  const unsigned r = check_digits_detail::weighted_sum(d, std::array<unsigned, 9>{10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  if (r == 1) return false;
  const unsigned check = r == 0 ? 0 : 11 - r;
  return d[9] == check;
}

// Canadian social insurance number: never issued with a first 0 or 8.
[[nodiscard]] constexpr bool validate_ca_sin(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 9 || d[0] == 0 || d[0] == 8) return false;
  std::array<char, 9> digits{};
  for (std::size_t i = 0; i < 9; ++i) digits[i] = static_cast<char>('0' + d[i]);
  return luhn_passes(std::string_view(digits.data(), digits.size()));
}

// Japanese individual number.
[[nodiscard]] constexpr bool validate_jp_my_number(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 12) return false;
  const unsigned r =
      check_digits_detail::weighted_sum(d, std::array<unsigned, 11>{6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
  const unsigned check = r <= 1 ? 0 : 11 - r;
  return d[11] == check;
}

// German tax identification number: ISO 7064 MOD 11,10.
[[nodiscard]] constexpr bool validate_de_steuer_id(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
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

// French social security number.
[[nodiscard]] constexpr bool validate_fr_nir(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 15 || (d[0] != 1 && d[0] != 2)) return false;
  unsigned r = 0;
  for (std::size_t i = 0; i < 13; ++i) r = (r * 10 + d[i]) % 97;
  return 97 - r == static_cast<unsigned>(d[13] * 10 + d[14]);
}

// Italian fiscal code: 16 characters, the last a check letter.
[[nodiscard]] constexpr bool validate_it_codice_fiscale(std::string_view text) noexcept {
  using check_digits_detail::is_ascii_digit;
  using check_digits_detail::is_upper;
  // Values of a character at an odd position (1st, 3rd, ...): digits 0-9,
  // then letters A-Z, as the check-character table publishes them.
  constexpr std::array<unsigned, 36> kOdd{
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

// Spanish DNI and NIE.
[[nodiscard]] constexpr bool validate_es_dni(std::string_view text) noexcept {
  constexpr std::string_view kLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
  if (text.size() != 9) return false;
  unsigned long n = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = text[i];
    unsigned v;
    if (check_digits_detail::is_ascii_digit(c)) {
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

// Australian tax file number: 8 or 9 digits, never all alike.
[[nodiscard]] constexpr bool validate_au_tfn(std::string_view text) noexcept {
  const check_digits_detail::DigitList raw(text);
  if (raw.n != 8 && raw.n != 9) return false;
  std::array<unsigned, 9> d{};
  const std::size_t shift = 9 - raw.n;  // an 8-digit number gets a leading 0
  for (std::size_t i = 0; i < raw.n; ++i) d[i + shift] = raw[i];
  bool all_same = true;
  for (std::size_t i = 1; i < 9; ++i) all_same = all_same && d[i] == d[0];
  if (all_same) return false;
  constexpr std::array<unsigned, 9> kWeights{1, 4, 3, 7, 5, 8, 6, 9, 10};
  unsigned s = 0;
  for (std::size_t i = 0; i < 9; ++i) s += d[i] * kWeights[i];
  return s % 11 == 0;
}

// Dutch citizen service number: the eleven test.
[[nodiscard]] constexpr bool validate_nl_bsn(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 9) return false;
  const unsigned s = check_digits_detail::weighted_sum(d, std::array<unsigned, 8>{9, 8, 7, 6, 5, 4, 3, 2});
  return d[8] == s % 11;
}

// Korean resident registration number: month and day only.
[[nodiscard]] constexpr bool validate_kr_rrn(std::string_view text) noexcept {
  const check_digits_detail::DigitList d(text);
  if (d.n != 13) return false;
  const unsigned month = d[2] * 10u + d[3];
  const unsigned day = d[4] * 10u + d[5];
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// US National Provider Identifier: Luhn over "80840" and the ten digits.
[[nodiscard]] constexpr bool validate_npi(std::string_view text) noexcept {
  if (text.size() != 10) return false;
  std::array<char, 15> digits{'8', '0', '8', '4', '0'};
  for (std::size_t i = 0; i < 10; ++i) {
    if (!check_digits_detail::is_ascii_digit(text[i])) return false;
    digits[5 + i] = text[i];
  }
  return luhn_passes(std::string_view(digits.data(), digits.size()));
}

// US DEA registration number.
[[nodiscard]] constexpr bool validate_dea(std::string_view text) noexcept {
  using check_digits_detail::is_ascii_digit;
  using check_digits_detail::is_upper;
  constexpr std::string_view kFirst = "ABCDEFGHJKLMNPRSTUWX";
  if (text.size() != 9) return false;
  if (kFirst.find(text[0]) == std::string_view::npos || !is_upper(text[1])) return false;
  std::array<unsigned, 7> d{};
  for (std::size_t i = 0; i < 7; ++i) {
    if (!is_ascii_digit(text[2 + i])) return false;
    d[i] = static_cast<unsigned>(text[2 + i] - '0');
  }
  return (d[0] + d[2] + d[4] + 2 * (d[1] + d[3] + d[5])) % 10 == d[6];
}

}  // namespace pellorin::common
