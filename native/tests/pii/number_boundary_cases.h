// Texts of figures and phone numbers with their sanitized form under the
// default category mask. The engine's tests and the in-app fallback's tests
// both run this table: the two must give the same.
#pragma once

#include <cstddef>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

namespace pellorin {

struct NumberBoundaryCase {
  const char* name;
  const char* text;
  const char* want;
};

inline constexpr NumberBoundaryCase kNumberBoundaryCases[] = {
    // Figures of a table or a ledger: nothing is a phone number.
    {"cents, a line break and the next row", "Total 6120.82\n10000 units", "Total 6120.82\n10000 units"},
    {"cents and the next figure on one line", "Gross 7,215.40 30000 items", "Gross 7,215.40 30000 items"},
    {"decimal comma and the next figure", "Brutto 7.215,40 30000 Stück", "Brutto 7.215,40 30000 Stück"},
    {"a list of figures", "Codes 120, 4500, 77, 30000, 15", "Codes 120, 4500, 77, 30000, 15"},
    {"ledger rows of a raw CSV",
     "9999,2024-09-06,have,\"contract, as\",6120.82\n10000,2024-08-09,by,\"people\",1224.30",
     "9999,2024-09-06,have,\"contract, as\",6120.82\n10000,2024-08-09,by,\"people\",1224.30"},
    {"two figures of a TAB-separated row", "Amount\t4200\t15000\t22000", "Amount\t4200\t15000\t22000"},
    {"two rows of figures", "4200\n15000\n", "4200\n15000\n"},
    {"a figure before a decimal", "Units 1200 30000.5", "Units 1200 30000.5"},
    {"a zero-padded id and the next row", "0042\n1234 5678\n", "0042\n1234 5678\n"},
    {"a zero-padded id and a row of groups", "Ref 0042\n123 4567 units", "Ref 0042\n123 4567 units"},
    {"a trunk 0 and TAB cells", "Ref\t020\t7946\t0958", "Ref\t020\t7946\t0958"},
    {"day, month, year, count in TAB cells", "Row\t01\t12\t2024\t55", "Row\t01\t12\t2024\t55"},
    {"a column of two-digit figures", "06\n12\n34\n56\n78\n", "06\n12\n34\n56\n78\n"},
    {"a trunk 0 over two line breaks", "0161\n496\n0000", "0161\n496\n0000"},
    {"a trunk 0 before a blank line", "Call 020\n\n7946 0958", "Call 020\n\n7946 0958"},
    {"an Israeli shape in TAB cells", "03\t123\t4567", "03\t123\t4567"},
    {"eleven digits with two leading zeros", "Ref 00207946012", "Ref 00207946012"},
    {"eleven digits of a figure", "Total 03500000000.00", "Total 03500000000.00"},
    {"the last and first figures of two lines", "11, 015\n2738461, 5", "11, 015\n2738461, 5"},
    {"pairs of figures over two lines", "11, 0612\n345678, 5", "11, 0612\n345678, 5"},
    // No identifier of digit groups takes a cell break or a figure's
    // integer part ("7946 0018 1234" passes a national number's check).
    {"a phone number, a TAB and an amount", "Ingrid\t020 7946 0018\t1234.5 457-55-5462",
     "Ingrid\t[PHONE_1]\t1234.5 [SSN_1]"},
    {"groups before an amount's cents", "Ref 7946 0018 1234.5", "Ref 7946 0018 1234.5"},
    {"groups in TAB cells", "Ref\t7946\t0018\t1234", "Ref\t7946\t0018\t1234"},
    // An SSN keeps its last group, whatever follows it.
    {"SSN, line break, salary with decimals", "SSN 078-05-1120\n61000.5", "SSN [SSN_1]\n61000.5"},
    {"SSN and salary on one line", "SSN 078-05-1120 61000", "SSN [SSN_1] 61000"},
    {"SSN and salary in TAB cells", "078-05-1120\t61000.50", "[SSN_1]\t61000.50"},
    {"a figure before an SSN", "6100 078-05-1120", "6100 [SSN_1]"},
    {"an SSN and a salary are no card", "176-29-8433 64800.1 9988.04", "[SSN_1] 64800.1 9988.04"},
    // Phone numbers are still found.
    {"wrapped with its country code", "Call +44 20\n7946 0958 today", "Call [PHONE_1] today"},
    {"wrapped after its area code", "Call (212)\n555-0143 today", "Call [PHONE_1] today"},
    {"wrapped after its trunk-0 area code", "Call 020\n7946 0958 today", "Call [PHONE_1] today"},
    {"wrapped after a four-digit area code", "Ring 0161\n496 0000 now", "Ring [PHONE_1] now"},
    {"wrapped before its last group", "Ring 0161 496\n0000 now", "Ring [PHONE_1] now"},
    {"a mobile wrapped after its prefix", "Mobile 07700\n900123 today", "Mobile [PHONE_1] today"},
    {"an unbroken number wrapped", "Tel 0161\n4960000 today", "Tel [PHONE_1] today"},
    {"French pairs wrapped", "Tél 01 23\n45 67 89 merci", "Tél [PHONE_1] merci"},
    {"French pairs wrapped late", "Tél 01 23 45 67\n89 merci", "Tél [PHONE_1] merci"},
    {"an Israeli number wrapped", "Tel 050-123\n4567 today", "Tel [PHONE_1] today"},
    {"a Japanese number wrapped", "TEL 03-1234\n5678 today", "TEL [PHONE_1] today"},
    {"wrapped after (0) and the area code", "Tel +44 (0)20\n7946 0958 today", "Tel +44 (0)[PHONE_1] today"},
    {"the same on one line", "Tel (0)20 7946 0958 today", "Tel (0)[PHONE_1] today"},
    {"French pairs with the country code", "Tél +33 1 42 68 53 00.", "Tél [PHONE_1]."},
    {"the same with the trunk 0 in parentheses", "Tél +33 (0)1 42 68 53 00.", "Tél [PHONE_1]."},
    {"the same wrapped", "Tél +33 1 42\n68 53 00 merci", "Tél [PHONE_1] merci"},
    {"the same as one run", "Tél +33142685300", "Tél [PHONE_1]"},
    {"a British number as one run", "Harriet Lowe\t02079460123", "Harriet Lowe\t[PHONE_1]"},
    {"a British mobile as one run", "Mobile 07700900456.", "Mobile [PHONE_1]."},
    {"groups joined by dashes", "Call 212-555-0143.", "Call [PHONE_1]."},
    {"a trunk 0 and spaces", "Tel 020 7946 0958", "Tel [PHONE_1]"},
    {"French pairs", "Tél 06 12 34 56 78", "Tél [PHONE_1]"},
    {"dotted groups", "Tel 555.123.4567", "Tel [PHONE_1]"},
    {"a leading 1 with the same dashes", "Call 1-800-555-0143", "Call 1-[PHONE_1]"},
    {"a leading 1 with the same dots", "Call 1.212.555.0143", "Call 1.[PHONE_1]"},
    {"a field of a raw CSV row", "Lee,42,555-123-4567,7", "Lee,42,[PHONE_1],7"},
    {"after a refused start", "Total 6120.82 555-123-4567", "Total 6120.82 [PHONE_1]"},
    {"a mobile after a price", "Price 12.50 98765 43210", "Price 12.50 [PHONE_1]"},
    {"after a list's comma", "Lines 12, 212-555-0143, 40", "Lines 12, [PHONE_1], 40"},
};

// A ledger as a spreadsheet exports it: ids, dates, words, quoted
// descriptions with commas and amounts with cents, `rows` rows after the
// header. Nothing in it is personal data.
inline std::string ledger_csv(std::size_t rows) {
  static const char* kWords[] = {"strategy", "budget", "contract", "policy", "people", "those", "could", "down"};
  std::mt19937 rng(2024);
  std::ostringstream out;
  out << "id,date,account,description,amount\n";
  for (std::size_t i = 0; i < rows; ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "%zu,2024-%02u-%02u,%s,\"%s, %s\",%u.%02u\n", 9000 + i * 7,
                  static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28), kWords[rng() % 8],
                  kWords[rng() % 8], kWords[rng() % 8], static_cast<unsigned>(rng() % 100000),
                  static_cast<unsigned>(rng() % 100));
    out << line;
  }
  return out.str();
}

}  // namespace pellorin
