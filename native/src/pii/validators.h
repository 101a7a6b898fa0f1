// The validators of the validated categories, by the names the category
// catalogue uses. The check-digit tests themselves are shared with the
// in-app fallback (pellorin_common/check_digits.h, which states what each
// accepts); the engine adds its own IBAN white-space walk over UTF-8 and
// the test of categories the pattern alone decides.
//
// Pure functions: no state, no allocation, safe on any thread.
#pragma once

#include <string_view>

#include "pellorin_common/check_digits.h"

namespace pellorin {

using common::has_digit;                   // medical record numbers
using common::luhn_passes;                 // a non-digit counts as 0; an empty text passes
using common::validate_au_tfn;             // Australian tax file number
using common::validate_ca_sin;             // Canadian SIN
using common::validate_de_steuer_id;       // ISO 7064 MOD 11,10
using common::validate_dea;                // DEA registration number
using common::validate_es_dni;             // DNI and NIE
using common::validate_fr_nir;             // French social security number
using common::validate_il_national_id;     // Israeli identity number
using common::validate_ipv6;               // "::", 5+ groups, or a hex letter
using common::validate_it_codice_fiscale;  // Italian fiscal code
using common::validate_jp_my_number;       // Japanese individual number
using common::validate_kr_rrn;             // month and day only
using common::validate_luhn;               // payment cards; no ASCII digit passes
using common::validate_nhs_number;         // modulus 11
using common::validate_nl_bsn;             // eleven test
using common::validate_npi;                // Luhn over "80840" + 10 digits

// ISO 7064 MOD 97-10 after every Unicode white-space character is removed.
[[nodiscard]] bool validate_iban(std::string_view text) noexcept;
// The pattern alone decides.
[[nodiscard]] bool validate_always(std::string_view text) noexcept;

using Validator = bool (*)(std::string_view) noexcept;

}  // namespace pellorin
