// PiiKind: the 29 category codes of PII detection.
//
// The enumerator's value is the category's place in the counter array
// (CategoryCounters), which is the order the app's records were laid out
// in; it is not the order the detectors run in (see pii_catalog.h). The
// codes and that place come from the shared category table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pellorin_common/pii_categories.h"

namespace pellorin {

enum class PiiKind : std::uint8_t {
  Email = 0,
  Phone = 1,
  Card = 2,
  Ip = 3,
  Ipv6 = 4,
  Ssn = 5,
  Iban = 6,
  Secret = 7,
  UkNino = 8,
  IlNationalId = 9,
  NhsNumber = 10,
  CaSin = 11,
  JpMyNumber = 12,
  DeSteuerId = 13,
  FrNir = 14,
  ItCodiceFiscale = 15,
  EsDni = 16,
  AuTfn = 17,
  NlBsn = 18,
  KrRrn = 19,
  Name = 20,
  Custom = 21,
  Npi = 22,
  Dea = 23,
  Ndc = 24,
  Icd10 = 25,
  Mrn = 26,
  Docket = 27,
  FinAccount = 28,
};

inline constexpr std::size_t kPiiKindCount = 29;

[[nodiscard]] constexpr std::size_t counter_index(PiiKind kind) noexcept { return static_cast<std::size_t>(kind); }

// The code text that findings, counts and tokens carry ("EMAIL", "IL_NATIONAL_ID", ...).
[[nodiscard]] constexpr std::string_view code_of(PiiKind kind) noexcept {
  constexpr auto kCodes = [] {
    std::array<std::string_view, kPiiKindCount> codes{};
    for (const common::PiiCategory& c : common::kPiiCategories) codes[c.counter] = c.code;
    return codes;
  }();
  return kCodes[counter_index(kind)];
}

static_assert(common::kPiiCategories.size() == kPiiKindCount);
static_assert(code_of(PiiKind::Email) == "EMAIL" && code_of(PiiKind::Name) == "NAME" &&
              code_of(PiiKind::Custom) == "CUSTOM" && code_of(PiiKind::FinAccount) == "FIN_ACCOUNT");

}  // namespace pellorin
