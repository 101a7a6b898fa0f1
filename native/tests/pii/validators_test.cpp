// Check-digit validators on published example numbers and on the same
// numbers with one digit changed. Values not taken from a publication had
// their check digits computed from the published algorithm by a separate
// script, not by this code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pii/validators.h"

namespace pellorin {
namespace {

// One input for a validator and whether the validator must accept it.
struct Row {
  const char* text;
  bool valid;
};

// A validator under test, a name for the failure trace, and its rows; each row is checked on its
// own.
struct ValidatorCase {
  const char* name;
  Validator validator;
  std::vector<Row> rows;
};

// The table is built once, on the first call, as a function-local static and returned by
// reference, so it is not rebuilt for each use.
const std::vector<ValidatorCase>& cases() {
  // Each validator gets accepted numbers and rejects made by changing a check digit, the length,
  // the case, a separator or a leading digit. Accepted rows with spaces or dashes show where
  // separators are allowed.
  static const std::vector<ValidatorCase> all = {
      {"iban",
       validate_iban,
       {
           {"DE89 3704 0044 0532 0130 00", true},
           {"DE89370400440532013000", true},
           {"GB82 WEST 1234 5698 7654 32", true},
           {"FR14 2004 1010 0505 0001 3M02 606", true},
           {"NL91 ABNA 0417 1643 00", true},
           {"DE89\u00a03704\u20030044 0532 0130 00", true},  // any Unicode white space goes
           {"DE89 3704 0044 0532 0130 01", false},
           {"gb82 west 1234 5698 7654 32", false},  // lower case is rejected
           {"DE89-3704-0044-0532-0130-00", false},
           {"DE89 3704 004", false},                 // under 15 characters
           {"DE89370400440532013000000000000000000", false},  // over 34
       }},
      {"ipv6",
       validate_ipv6,
       {
           {"::1", true},
           {"fe80::1ff:fe23:4567:890a", true},
           {"2001:0db8:0000:0000:0000:ff00:0042:8329", true},
           {"1:2:3:4:5", true},
           {"ab:cd", true},
           {"12:34", false},
           {"1:2:3:4", false},
           {"", false},
       }},
      {"luhn",
       validate_luhn,
       {
           {"4111 1111 1111 1111", true},
           {"4012-8888-8888-1881", true},
           {"5555555555554444", true},
           {"378282246310005", true},
           {"4111 1111 1111 1112", false},
           {"5555555555554443", false},
           {"\u0664\u0661\u0661\u0661", true},  // no ASCII digit at all
       }},
      {"il_national_id",
       validate_il_national_id,
       {
           {"123456782", true},
           {"000000018", true},
           {"123-456-782", true},
           {"123456789", false},
           {"12345678", false},
       }},
      {"nhs_number",
       validate_nhs_number,
       {
           {"943 476 5919", true},
           {"4010232137", true},
           {"943 476 5918", false},
           {"1000000010", false},  // remainder 1: never valid
           {"1000000011", false},
           {"1000000019", false},
       }},
      {"ca_sin",
       validate_ca_sin,
       {
           {"130 692 544", true},
           {"130-692-544", true},
           {"130 692 545", false},
           {"046 454 286", false},  // passes Luhn but starts with 0
           {"846 454 281", false},  // starts with 8
       }},
      {"jp_my_number",
       validate_jp_my_number,
       {
           {"123456789018", true},
           {"9876 5432 1093", true},
           {"111111111118", true},
           {"123456789017", false},
           {"12345678901", false},
       }},
      {"de_steuer_id",
       validate_de_steuer_id,
       {
           {"86095742719", true},
           {"47036892816", true},
           {"65929970489", true},
           {"86095742718", false},
           {"06095742719", false},  // leading zero
       }},
      {"fr_nir",
       validate_fr_nir,
       {
           {"184127645108946", true},
           {"1 84 12 76 451 089 46", true},
           {"255081416802538", true},
           {"184127645108947", false},
           {"384127645108946", false},  // first digit must be 1 or 2
       }},
      {"it_codice_fiscale",
       validate_it_codice_fiscale,
       {
           {"RSSMRA85T10A562S", true},
           {"BNZVCN32S10E573Z", true},
           {"RSSMRA85T10A562T", false},
           {"rssmra85t10a562s", false},
           {"RSSMRA85T10A562", false},
       }},
      {"es_dni",
       validate_es_dni,
       {
           {"12345678Z", true},
           {"X1234567L", true},
           {"Y1234567X", true},
           {"12345678A", false},
           {"X1234567Z", false},
           {"1234567Z", false},
       }},
      {"au_tfn",
       validate_au_tfn,
       {
           {"123456782", true},
           {"876543210", true},
           {"37118629", true},   // eight digits: a 0 goes in front
           {"123456783", false},
           {"37118655", false},
           {"111111111", false},  // all digits the same
           {"000000000", false},  // weighted sum 0, still rejected
       }},
      {"nl_bsn",
       validate_nl_bsn,
       {
           {"111222333", true},
           {"123456782", true},
           {"111222334", false},
           {"11122233", false},
       }},
      {"kr_rrn",
       validate_kr_rrn,
       {
           {"900101-1234567", true},
           {"9012311234560", true},  // the last digit is never checked
           {"901301-1234567", false},  // month 13
           {"900100-1234567", false},  // day 00
           {"900132-1234567", false},  // day 32
       }},
      {"has_digit",
       has_digit,
       {
           {"AB-1234", true},
           {"ABCDEF", false},
           {"\u0661\u0662", false},
       }},
      {"npi",
       validate_npi,
       {
           {"1234567893", true},
           {"1234567890", false},
           {"123456789", false},
           {"12345678 3", false},
       }},
      {"dea",
       validate_dea,
       {
           {"AB1234563", true},
           {"BJ1234563", true},
           {"AB1234567", false},
           {"IB1234563", false},  // I, O, Q, V, Y, Z never start one
           {"ZB1234563", false},
           {"A11234563", false},
       }},
  };
  return all;
}

TEST(Validators, PublishedAndAlteredNumbers) {
  for (const ValidatorCase& c : cases()) {
    for (const Row& row : c.rows) {
      // Every row shares one assertion, so the name and the text in the trace identify the failing
      // row.
      SCOPED_TRACE(std::string(c.name) + " " + row.text);
      EXPECT_EQ(c.validator(row.text), row.valid);
    }
  }
}

// validate_always accepts any input, including empty text and values with spaces.
TEST(Validators, AlwaysAcceptsAnything) {
  for (const char* text : {"", "AB 12 34 56 C", "anything"}) EXPECT_TRUE(validate_always(text));
}

// luhn_passes sums the digits from the right, doubling every second place, and passes when the
// total is a multiple of 10. For 18, 8 plus 1 doubled makes 10, which passes; for 28, 8 plus 4
// makes 12, which fails. Empty text and 0 both sum to 0 and pass. A non-digit keeps its place but
// adds 0, so 1x8 sums to 9 and fails.
TEST(Validators, LuhnSumCountsNonDigitsAsZeroInTheirPlace) {
  const Row rows[] = {
      {"", true}, {"0", true}, {"18", true}, {"28", false},
      {"2x8", true},  // 8 + (x doubled = 0) + 2
      {"1x8", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The luhn_passes result is compared with the row's expected value, so a failure reports which
    // of the two disagreed for that text.
    EXPECT_EQ(luhn_passes(row.text), row.valid);
  }
}

}  // namespace
}  // namespace pellorin
