// The PII catalogue: run order, mask bits, scan kind, validator and the
// compiled pattern of every category. Codes, order, bits and stored pattern
// texts come from the category table shared with the app's fallback
// (pellorin_common/pii_categories.h); how each category is scanned and
// compiled is the engine's own.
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
#include "pellorin_common/pii_categories.h"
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

inline constexpr std::uint32_t kPartialMaskBit = PELLORIN_PII_PARTIAL_MASK;

// How the engine scans each category; its mask bits are filled in from the
// shared category table.
[[nodiscard]] constexpr CatalogEntry scan_rule_of(PiiKind kind) noexcept {
  using K = PiiKind;
  using S = ScanKind;
  switch (kind) {
    case K::Secret: return {kind, S::Plain, nullptr, 0};
    case K::Email: return {kind, S::Plain, nullptr, 0};
    case K::Iban: return {kind, S::Validated, validate_iban, 0};
    case K::Name: return {kind, S::Names, nullptr, 0};
    case K::Ipv6: return {kind, S::Validated, validate_ipv6, 0};
    case K::Ip: return {kind, S::Plain, nullptr, 0};
    case K::Card: return {kind, S::Validated, validate_luhn, 0};
    case K::IlNationalId: return {kind, S::Validated, validate_il_national_id, 0};
    case K::UkNino: return {kind, S::Validated, validate_always, 0};
    case K::NhsNumber: return {kind, S::Validated, validate_nhs_number, 0};
    case K::CaSin: return {kind, S::Validated, validate_ca_sin, 0};
    case K::JpMyNumber: return {kind, S::Validated, validate_jp_my_number, 0};
    case K::DeSteuerId: return {kind, S::Validated, validate_de_steuer_id, 0};
    case K::FrNir: return {kind, S::Validated, validate_fr_nir, 0};
    case K::ItCodiceFiscale: return {kind, S::Validated, validate_it_codice_fiscale, 0};
    case K::EsDni: return {kind, S::Validated, validate_es_dni, 0};
    case K::AuTfn: return {kind, S::Validated, validate_au_tfn, 0};
    case K::NlBsn: return {kind, S::Validated, validate_nl_bsn, 0};
    case K::KrRrn: return {kind, S::Validated, validate_kr_rrn, 0};
    case K::Mrn: return {kind, S::Labelled, has_digit, 0};
    case K::Docket: return {kind, S::Labelled, nullptr, 0};
    case K::FinAccount: return {kind, S::Labelled, nullptr, 0};
    case K::Npi: return {kind, S::Validated, validate_npi, 0};
    case K::Dea: return {kind, S::Validated, validate_dea, 0};
    case K::Ndc: return {kind, S::Plain, nullptr, 0};
    case K::Icd10: return {kind, S::Plain, nullptr, 0};
    case K::Phone: return {kind, S::Plain, nullptr, 0};
    case K::Ssn: return {kind, S::Plain, nullptr, 0};
    case K::Custom: return {kind, S::Plain, nullptr, 0};
  }
  return {kind, S::Plain, nullptr, 0};
}

// The 29 categories in the order the detectors run (the shared table's
// order). NAME follows the deep-scan switch; CUSTOM runs last, in
// detect_pii, when a custom pattern is given.
inline constexpr std::array<CatalogEntry, kPiiKindCount> kRunOrder = [] {
  std::array<CatalogEntry, kPiiKindCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    const common::PiiCategory& c = common::kPiiCategories[i];
    order[i] = scan_rule_of(static_cast<PiiKind>(c.counter));
    order[i].mask_bits = c.mask_bits;
  }
  return order;
}();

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

// The text actually compiled: the stored pattern; for MRN, DOCKET and
// FIN_ACCOUNT an equivalent form that cannot backtrack quadratically; for
// PHONE the shared table's scan branches (the stored ones with boundary
// guards: no number starts or ends inside a larger one).
[[nodiscard]] std::string_view engine_pattern_text(PiiKind kind) noexcept;

// The compiled pattern of a pattern category (its engine form), compiled on
// first use. Must not be called for NAME or CUSTOM.
[[nodiscard]] const Regex& force_regex(PiiKind kind);

// The pattern behind \G, so a search matches only at its start offset.
// For the labelled categories (MRN, DOCKET, FIN_ACCOUNT) and those whose
// region filter tests where a match may start (RegionFilter::may_start).
[[nodiscard]] const Regex& force_anchored_regex(PiiKind kind);

// For the alternations (PHONE, IPV6): each branch alone as scanned,
// anchored at the search start (\G); empty for every other category.
[[nodiscard]] std::span<const Regex> force_branch_regexes(PiiKind kind);

// The IBAN pattern anchored at the search start (\G) and at the subject's
// end (\z): matches when a prefix candidate is one whole IBAN match.
[[nodiscard]] const Regex& force_iban_whole_regex();

}  // namespace pellorin
