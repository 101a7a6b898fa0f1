// Check-digit tests of the fallback detectors. Each takes the matched text
// (for labelled detectors the captured value) exactly as it stands, with
// its blanks and hyphens, and says whether it is a plausible identifier.
// "Digits" means the ASCII digits of the text; other characters are dropped.
// They are the shared tests of pellorin_common/check_digits.h, read over
// UTF-16; only the card test differs, failing a text without any digit.
//
// Pure functions; safe on any thread.
#pragma once

#include <QStringView>

namespace pellorin::stub {

[[nodiscard]] bool luhn(QStringView text);
[[nodiscard]] bool iban(QStringView text);
[[nodiscard]] bool ipv6Plausible(QStringView text);
[[nodiscard]] bool israeliId(QStringView text);
[[nodiscard]] bool nhsNumber(QStringView text);
[[nodiscard]] bool canadianSin(QStringView text);
[[nodiscard]] bool myNumber(QStringView text);
[[nodiscard]] bool steuerId(QStringView text);
[[nodiscard]] bool nir(QStringView text);
[[nodiscard]] bool codiceFiscale(QStringView text);
[[nodiscard]] bool dniNie(QStringView text);
[[nodiscard]] bool tfn(QStringView text);
[[nodiscard]] bool bsn(QStringView text);
[[nodiscard]] bool rrnDate(QStringView text);
[[nodiscard]] bool hasDigit(QStringView text);
[[nodiscard]] bool npi(QStringView text);
[[nodiscard]] bool dea(QStringView text);

}  // namespace pellorin::stub
