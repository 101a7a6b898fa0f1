// Valid and invalid numbers for every check-digit test of the fallback.
#include <gtest/gtest.h>

#include <string_view>

#include "core/fallback/stub_validators.h"
#include "pellorin_common/check_digits.h"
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
    // The same Unicode white space goes as in the engine; a zero-width
    // space is not white space.
    {"iban", iban, "DE89\u00a03704\u20030044 0532 0130 00", true},
    {"iban", iban, "DE89\u30003704\u16800044 0532 0130 00", true},
    {"iban", iban, "DE89\u20283704\u20290044 0532 0130 00", true},
    {"iban", iban, "DE89\t3704\n0044 0532 0130 00", true},
    {"iban", iban, "DE89\u200b3704 0044 0532 0130 00", false},
    {"iban", iban, "DE89370400440532013000000000000000000", false},  // over 34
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

// The fallback reads UTF-16 and the engine UTF-8 through the same shared
// tests; these texts are where the two encodings could part: non-ASCII
// digits and letters, text longer in bytes than in characters, white space
// outside ASCII.
TEST(StubValidatorsTest, AgreeWithTheEngineOnTheSameText) {
  struct Pair {
    const char* name;
    bool (*fallback)(QStringView);
    bool (*engine)(std::string_view) noexcept;
  };
  const Pair pairs[] = {
      {"ipv6", ipv6Plausible, common::validate_ipv6},
      {"israeli id", israeliId, common::validate_il_national_id},
      {"nhs", nhsNumber, common::validate_nhs_number},
      {"sin", canadianSin, common::validate_ca_sin},
      {"my number", myNumber, common::validate_jp_my_number},
      {"steuer-id", steuerId, common::validate_de_steuer_id},
      {"nir", nir, common::validate_fr_nir},
      {"codice fiscale", codiceFiscale, common::validate_it_codice_fiscale},
      {"dni", dniNie, common::validate_es_dni},
      {"tfn", tfn, common::validate_au_tfn},
      {"bsn", bsn, common::validate_nl_bsn},
      {"rrn", rrnDate, common::validate_kr_rrn},
      {"has digit", hasDigit, common::has_digit},
      {"npi", npi, common::validate_npi},
      {"dea", dea, common::validate_dea},
      {"luhn", luhn, common::validate_luhn},
  };
  const char* const texts[] = {
      "943 476 5919", "123-456-782", "130 692 544", "1234 5678 9018", "86095742719", "1 85 05 78 006 084 91",
      "RSSMRA85T10A562S", "RSSMRA85T10A56\u00c9S", "12345678Z", "X1234567L", "1234567\u00d1Z", "123456782",
      "111222333", "900101-1234567", "1234567893", "AB1234563", "\u00c4B1234563", "fe80::1", "12:3a:45",
      "1:2:3:4:5", "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0662", "9\u00a043 476 5919",
      "\uff11\uff12\uff13", "4111 1111 1111 1111", "4111-1111-1111-1112",
  };
  for (const Pair& pair : pairs) {
    for (const char* text : texts) {
      const std::string_view utf8(text);
      // The one intended difference: a card text without ASCII digits.
      if (pair.fallback == luhn && !common::has_digit(utf8)) continue;
      SCOPED_TRACE(std::string(pair.name) + " " + text);
      EXPECT_EQ(pair.fallback(QString::fromUtf8(text)), pair.engine(utf8));
    }
  }
}

}  // namespace
}  // namespace pellorin::stub
