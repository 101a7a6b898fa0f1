// Valid and invalid numbers for every check-digit test of the fallback.
#include <gtest/gtest.h>

#include "core/fallback/stub_validators.h"
#include "support/qt_printers.h"

namespace pellorin::stub {
namespace {

struct ValidatorCase {
  const char* validator;
  bool (*test)(QStringView);
  const char* text;
  bool valid;
};

const ValidatorCase kCases[] = {
    {"luhn", luhn, "4111 1111 1111 1111", true},
    {"luhn", luhn, "4111-1111-1111-1112", false},
    {"luhn", luhn, "", false},
    {"luhn", luhn, "--", false},
    {"iban", iban, "DE89 3704 0044 0532 0130 00", true},
    {"iban", iban, "GB82WEST12345698765432", true},
    {"iban", iban, "gb82west12345698765432", false},
    {"iban", iban, "DE89 3704 0044 0532 0130 01", false},
    {"iban", iban, "DE89370400440", false},  // too short
    {"ipv6", ipv6Plausible, "fe80::1", true},
    {"ipv6", ipv6Plausible, "12:30:45", false},
    {"ipv6", ipv6Plausible, "12:3a:45", true},
    {"ipv6", ipv6Plausible, "1:2:3:4:5", true},
    {"israeli id", israeliId, "123-456-782", true},
    {"israeli id", israeliId, "123456789", false},
    {"israeli id", israeliId, "12345678", false},
    {"nhs", nhsNumber, "943 476 5919", true},
    {"nhs", nhsNumber, "943 476 5918", false},
    {"nhs", nhsNumber, "1000000010", false},  // check of 10 never valid
    {"sin", canadianSin, "130 692 544", true},
    {"sin", canadianSin, "046 454 286", false},  // passes Luhn, but never issued with 0
    {"sin", canadianSin, "830 692 545", false},
    {"my number", myNumber, "1234 5678 9018", true},
    {"my number", myNumber, "1234 5678 9011", false},
    {"steuer-id", steuerId, "86095742719", true},
    {"steuer-id", steuerId, "86095742718", false},
    {"steuer-id", steuerId, "06095742719", false},
    {"nir", nir, "1 85 05 78 006 084 91", true},
    {"nir", nir, "1 85 05 78 006 084 92", false},
    {"nir", nir, "385057800608491", false},
    {"codice fiscale", codiceFiscale, "RSSMRA85T10A562S", true},
    {"codice fiscale", codiceFiscale, "RSSMRA85T10A562T", false},
    {"codice fiscale", codiceFiscale, "RSSMRA85T10A562", false},
    {"dni", dniNie, "12345678Z", true},
    {"dni", dniNie, "12345678A", false},
    {"nie", dniNie, "X1234567L", true},
    {"nie", dniNie, "X1234567A", false},
    {"tfn", tfn, "123456782", true},
    {"tfn", tfn, "123456781", false},
    {"tfn", tfn, "000000000", false},  // weighted sum 0, but equal digits never match
    {"tfn", tfn, "33333333", false},
    {"bsn", bsn, "111222333", true},
    {"bsn", bsn, "111222334", false},
    {"rrn", rrnDate, "900101-1234567", true},
    {"rrn", rrnDate, "901301-1234567", false},  // month 13
    {"rrn", rrnDate, "900100-1234567", false},  // day 00
    {"has digit", hasDigit, "AB-1", true},
    {"has digit", hasDigit, "ABCDEF", false},
    {"npi", npi, "1234567893", true},
    {"npi", npi, "1234567890", false},
    {"npi", npi, "123456789", false},
    {"dea", dea, "AB1234563", true},
    {"dea", dea, "AB1234564", false},
    {"dea", dea, "IB1234563", false},
    {"dea", dea, "ZB1234563", false},
};

TEST(StubValidatorsTest, KnownValidAndInvalidNumbers) {
  for (const ValidatorCase& c : kCases) {
    SCOPED_TRACE(std::string(c.validator) + " " + c.text);
    EXPECT_EQ(c.test(QString::fromUtf8(c.text)), c.valid);
  }
}

}  // namespace
}  // namespace pellorin::stub
