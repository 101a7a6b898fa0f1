// The PII catalogue: run order, mask bits, scan kind, validator and the
// compiled pattern of every category.
//
//   const CategoryFlags flags = category_flags(options.pii_mask, options.deep_scan);
//   for (const CatalogEntry& e : kRunOrder) if (flags.on(e.kind)) ... force_regex(e.kind) ...
//
// Patterns are compiled on first use, once per process, under a once-only
// guard, and then shared read-only by every thread (each search has its own
// match data). The built-in patterns are fixed text: failing to compile one
// is a defect of this program, reported by aborting with a message that
// names the pattern ("ip regex compiles").
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/regex.h"
#include "pii/pii_kind.h"
#include "pii/validators.h"

namespace pellorin {

enum class ScanKind : std::uint8_t {
  Plain,      // the whole match is the value
  Validated,  // the whole match, if the validator accepts it
  Labelled,   // capture group 1 is the value; the rest is a label that stays
  Names,      // spans from name recognition, no pattern
};

struct CatalogEntry {
  PiiKind kind;
  ScanKind scan;
  Validator validator;       // nullptr: none
  std::uint32_t mask_bits;   // any of these bits enables the category (0: not by the mask)
};

inline constexpr std::uint32_t kPartialMaskBit = 1u << 16;

// The 29 categories in the order the detectors run. NAME follows the
// deep-scan switch; CUSTOM runs last, in detect_pii, when a custom pattern
// is given.
inline constexpr std::array<CatalogEntry, kPiiKindCount> kRunOrder{{
    {PiiKind::Secret, ScanKind::Plain, nullptr, 1u << 7},
    {PiiKind::Email, ScanKind::Plain, nullptr, 1u << 0},
    {PiiKind::Iban, ScanKind::Validated, validate_iban, 1u << 6},
    {PiiKind::Name, ScanKind::Names, nullptr, 0},
    {PiiKind::Ipv6, ScanKind::Validated, validate_ipv6, 1u << 4},
    {PiiKind::Ip, ScanKind::Plain, nullptr, 1u << 3},
    {PiiKind::Card, ScanKind::Validated, validate_luhn, 1u << 2},
    {PiiKind::IlNationalId, ScanKind::Validated, validate_il_national_id, (1u << 8) | (1u << 18)},
    {PiiKind::UkNino, ScanKind::Validated, validate_always, (1u << 8) | (1u << 17)},
    {PiiKind::NhsNumber, ScanKind::Validated, validate_nhs_number, 1u << 19},
    {PiiKind::CaSin, ScanKind::Validated, validate_ca_sin, 1u << 20},
    {PiiKind::JpMyNumber, ScanKind::Validated, validate_jp_my_number, 1u << 25},
    {PiiKind::DeSteuerId, ScanKind::Validated, validate_de_steuer_id, 1u << 21},
    {PiiKind::FrNir, ScanKind::Validated, validate_fr_nir, 1u << 22},
    {PiiKind::ItCodiceFiscale, ScanKind::Validated, validate_it_codice_fiscale, 1u << 23},
    {PiiKind::EsDni, ScanKind::Validated, validate_es_dni, 1u << 24},
    {PiiKind::AuTfn, ScanKind::Validated, validate_au_tfn, 1u << 26},
    {PiiKind::NlBsn, ScanKind::Validated, validate_nl_bsn, 1u << 27},
    {PiiKind::KrRrn, ScanKind::Validated, validate_kr_rrn, 1u << 28},
    {PiiKind::Mrn, ScanKind::Labelled, has_digit, 1u << 13},
    {PiiKind::Docket, ScanKind::Labelled, nullptr, 1u << 14},
    {PiiKind::FinAccount, ScanKind::Labelled, nullptr, 1u << 15},
    {PiiKind::Npi, ScanKind::Validated, validate_npi, 1u << 9},
    {PiiKind::Dea, ScanKind::Validated, validate_dea, 1u << 10},
    {PiiKind::Ndc, ScanKind::Plain, nullptr, 1u << 11},
    {PiiKind::Icd10, ScanKind::Plain, nullptr, 1u << 12},
    {PiiKind::Phone, ScanKind::Plain, nullptr, 1u << 1},
    {PiiKind::Ssn, ScanKind::Plain, nullptr, 1u << 5},
    {PiiKind::Custom, ScanKind::Plain, nullptr, 0},
}};

// Which detectors run in one call, derived from the request's category mask
// and deep-scan switch. CUSTOM is never set here: the custom pattern's
// presence decides it.
struct CategoryFlags {
  std::array<bool, kPiiKindCount> enabled{};
  bool partial_mask = false;  // mask bit 16: partial masks for cards, accounts, SSNs

  [[nodiscard]] bool on(PiiKind kind) const noexcept { return enabled[counter_index(kind)]; }
};

[[nodiscard]] CategoryFlags category_flags(std::uint32_t pii_mask, bool deep_scan) noexcept;

// The pattern of a pattern category exactly as stored (not NAME or CUSTOM,
// which have none: empty). The view stays valid for the process's life.
[[nodiscard]] std::string_view pattern_text(PiiKind kind) noexcept;

// The text actually compiled: the stored pattern, or for MRN, DOCKET and
// FIN_ACCOUNT an equivalent form that cannot backtrack quadratically.
[[nodiscard]] std::string_view engine_pattern_text(PiiKind kind) noexcept;

// The compiled pattern of a pattern category (its engine form), compiled on
// first use. Must not be called for NAME or CUSTOM.
[[nodiscard]] const Regex& force_regex(PiiKind kind);

// The pattern behind \G, so a search matches only at its start offset.
// For the labelled categories (MRN, DOCKET, FIN_ACCOUNT).
[[nodiscard]] const Regex& force_anchored_regex(PiiKind kind);

// For the alternations (PHONE, IPV6): each branch alone, anchored at the
// search start (\G); empty for every other category.
[[nodiscard]] std::span<const Regex> force_branch_regexes(PiiKind kind);

// The IBAN pattern anchored at the search start (\G) and at the subject's
// end (\z): matches when a prefix candidate is one whole IBAN match.
[[nodiscard]] const Regex& force_iban_whole_regex();

}  // namespace pellorin
