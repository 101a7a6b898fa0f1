// Check-digit and plausibility validators of the validated categories.
//
// Each takes the matched text exactly as it stands (spaces, dashes and dots
// included) and answers whether it is a real identifier of its kind. Most
// read only the ASCII digits of the text ("digit list"); other decimal
// digits are skipped, so a number written in, say, Arabic-Indic digits has
// fewer digits than it looks and usually fails a length test.
//
// Pure functions: no state, no allocation, safe on any thread.
#pragma once

#include <string_view>

namespace pellorin {

// Luhn sum over `digits` from the right; a non-digit counts as 0; an empty
// text passes.
[[nodiscard]] bool luhn_passes(std::string_view digits) noexcept;

[[nodiscard]] bool validate_iban(std::string_view text) noexcept;            // ISO 7064 MOD 97-10
[[nodiscard]] bool validate_ipv6(std::string_view text) noexcept;            // "::", 5+ groups, or a hex letter
[[nodiscard]] bool validate_luhn(std::string_view text) noexcept;            // payment cards
[[nodiscard]] bool validate_il_national_id(std::string_view text) noexcept;  // Israeli identity number
[[nodiscard]] bool validate_always(std::string_view text) noexcept;          // the pattern alone decides
[[nodiscard]] bool validate_nhs_number(std::string_view text) noexcept;      // modulus 11
[[nodiscard]] bool validate_ca_sin(std::string_view text) noexcept;          // Canadian SIN
[[nodiscard]] bool validate_jp_my_number(std::string_view text) noexcept;    // Japanese individual number
[[nodiscard]] bool validate_de_steuer_id(std::string_view text) noexcept;    // ISO 7064 MOD 11,10
[[nodiscard]] bool validate_fr_nir(std::string_view text) noexcept;          // French social security number
[[nodiscard]] bool validate_it_codice_fiscale(std::string_view text) noexcept;
[[nodiscard]] bool validate_es_dni(std::string_view text) noexcept;          // DNI and NIE
[[nodiscard]] bool validate_au_tfn(std::string_view text) noexcept;          // Australian tax file number
[[nodiscard]] bool validate_nl_bsn(std::string_view text) noexcept;          // eleven test
[[nodiscard]] bool validate_kr_rrn(std::string_view text) noexcept;          // month and day only
[[nodiscard]] bool has_digit(std::string_view text) noexcept;                // medical record numbers
[[nodiscard]] bool validate_npi(std::string_view text) noexcept;             // Luhn over "80840" + 10 digits
[[nodiscard]] bool validate_dea(std::string_view text) noexcept;             // DEA registration number

using Validator = bool (*)(std::string_view) noexcept;

}  // namespace pellorin
