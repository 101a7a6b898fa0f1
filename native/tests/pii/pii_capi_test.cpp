// PII detection end to end, through the C interface as the application
// calls it.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capi_fixture.h"
#include "number_boundary_cases.h"

using namespace pellorin_test;

// LeakSanitizer misreads the dynamic TLS block of the dlopen'd engine on
// some memory layouts (google/sanitizers#1322) and crashes its own tracer
// at exit, after every test has passed. Not tracking __tls_get_addr avoids
// that; the engine's thread-local scratch is freed before the leak check
// runs, so no leak goes unseen. Only sanitizer builds call this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {

constexpr uint32_t bit(int n) { return 1u << n; }

TEST(PiiThroughCInterface, EveryCategoryOnAValidAndAnInvalidValue) {
  // Each row enables one category; the first value must be replaced, the
  // second (wrong check digit, or no match) must stay.
  const struct {
    uint32_t mask;
    const char* text;
    const char* want;
  } rows[] = {
      {bit(7), "key AKIAIOSFODNN7EXAMPLE; not AKIAIOSFODNN7EXAMPL.", "key [SECRET_1]; not AKIAIOSFODNN7EXAMPL."},
      {bit(0), "mail a@x.io; not a@x.", "mail [EMAIL_1]; not a@x."},
      {bit(6), "iban DE89 3704 0044 0532 0130 00; not DE89 3704 0044 0532 0130 01.",
       "iban [IBAN_1]; not DE89 3704 0044 0532 0130 01."},
      {bit(4), "host fe80::1ff:fe23:4567:890a; not 10:45.", "host [IPV6_1]; not 10:45."},
      {bit(3), "ip 10.0.0.1; not 10.0.0.256.", "ip [IP_1]; not 10.0.0.256."},
      {bit(2), "card 4111 1111 1111 1111; not 4111 1111 1111 1112.", "card [CARD_1]; not 4111 1111 1111 1112."},
      {bit(18), "id 123456782; not 123456789.", "id [IL_NATIONAL_ID_1]; not 123456789."},
      {bit(17), "nino AB 12 34 56 C; not QQ 12 34 56 C.", "nino [UK_NINO_1]; not QQ 12 34 56 C."},
      {bit(19), "nhs 943 476 5919; not 943 476 5918.", "nhs [NHS_NUMBER_1]; not 943 476 5918."},
      {bit(20), "sin 130 692 544; not 130 692 545.", "sin [CA_SIN_1]; not 130 692 545."},
      {bit(25), "my number 1234 5678 9018; not 1234 5678 9017.", "my number [JP_MY_NUMBER_1]; not 1234 5678 9017."},
      {bit(21), "steuer 86095742719; not 86095742718.", "steuer [DE_STEUER_ID_1]; not 86095742718."},
      {bit(22), "nir 1 84 12 76 451 089 46; not 1 84 12 76 451 089 47.", "nir [FR_NIR_1]; not 1 84 12 76 451 089 47."},
      {bit(23), "cf RSSMRA85T10A562S; not RSSMRA85T10A562T.", "cf [IT_CODICE_FISCALE_1]; not RSSMRA85T10A562T."},
      {bit(24), "dni 12345678Z; not 12345678A.", "dni [ES_DNI_1]; not 12345678A."},
      {bit(26), "tfn 123456782; not 123456783.", "tfn [AU_TFN_1]; not 123456783."},
      {bit(27), "bsn 111222333; not 111222334.", "bsn [NL_BSN_1]; not 111222334."},
      {bit(28), "rrn 900101-1234567; not 901301-1234567.", "rrn [KR_RRN_1]; not 901301-1234567."},
      {bit(13), "MRN: 12345678; MRN: ABCDEFGH.", "MRN: [MRN_1]; MRN: ABCDEFGH."},
      {bit(14), "Case No. 1:21-cv-01234; not 1:21-cv.", "Case No. [DOCKET_1]; not 1:21-cv."},
      {bit(15), "Account #: 1234 5678 9012; not account 1234.", "Account #: [FIN_ACCOUNT_1]; not account 1234."},
      {bit(9), "npi 1234567893; not 1234567890.", "npi [NPI_1]; not 1234567890."},
      {bit(10), "dea AB1234563; not AB1234567.", "dea [DEA_1]; not AB1234567."},
      {bit(11), "ndc 12345-678-90; not 12345-67-890.", "ndc [NDC_1]; not 12345-67-890."},
      {bit(12), "icd E11.9; not U07.1.", "icd [ICD10_1]; not U07.1."},
      {bit(1), "call (555) 123-4567; not 555-12.", "call [PHONE_1]; not 555-12."},
      {bit(5), "ssn 123-45-6789; not 123-456-789.", "ssn [SSN_1]; not 123-456-789."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    Result r = sanitize_text(row.text, [&](SanitizeRequestFfi& q) { q.piiMask = row.mask; });
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.markdown, row.want);
    EXPECT_EQ(r.redactions, 1u);
  }
}

TEST(PiiThroughCInterface, FindingsAndCountsJson) {
  Result r = sanitize_text("b@x.io 555-12-3456 a@x.io b@x.io");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "[EMAIL_1] [SSN_1] [EMAIL_2] [EMAIL_1]");
  EXPECT_EQ(r.findings,
            "[{\"kind\":\"EMAIL\",\"index\":1,\"original\":\"b@x.io\",\"replacement\":\"[EMAIL_1]\"},"
            "{\"kind\":\"EMAIL\",\"index\":2,\"original\":\"a@x.io\",\"replacement\":\"[EMAIL_2]\"},"
            "{\"kind\":\"SSN\",\"index\":1,\"original\":\"555-12-3456\",\"replacement\":\"[SSN_1]\"}]");
  EXPECT_EQ(r.counts, "{\"EMAIL\":3,\"SSN\":1}");
  EXPECT_EQ(r.redactions, 4u);
}

TEST(PiiThroughCInterface, JsonEscapesWhatTheCustomRuleFound) {
  const std::string text = "say \"tab\there \\ \u05e9\u05dc\u05d5\u05dd\" ok";
  Result r = sanitize_text(text, [](SanitizeRequestFfi& q) { q.customPiiRegex = "\"[^\"]*\""; });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "say [CUSTOM_1] ok");
  EXPECT_EQ(r.findings,
            "[{\"kind\":\"CUSTOM\",\"index\":1,\"original\":\"\\\"tab\\there \\\\ \u05e9\u05dc\u05d5\u05dd\\\"\","
            "\"replacement\":\"[CUSTOM_1]\"}]");
}

TEST(PiiThroughCInterface, AllowlistIsSplitAtLineEndsAndTrimmed) {
  const char* allowlist = "  bob@x.io \r\n\n\t@example.com\r\n   \n";
  Result r = sanitize_text("bob@x.io eve@x.io a@EXAMPLE.com", [&](SanitizeRequestFfi& q) { q.allowlist = allowlist; });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "bob@x.io [EMAIL_1] a@EXAMPLE.com");
  // An allowlist that is not UTF-8 is empty; the call still succeeds.
  r = sanitize_text("bob@x.io", [](SanitizeRequestFfi& q) { q.allowlist = "bob@x.io\n\xff"; });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "[EMAIL_1]");
}

TEST(PiiThroughCInterface, TenThousandAllowlistEntries) {
  std::string allowlist;
  for (int i = 0; i < 10000; ++i) allowlist += "keeper" + std::to_string(i) + "@x.io\n";
  Result r = sanitize_text("keeper9999@x.io other@x.io keeper0@x.io",
                           [&](SanitizeRequestFfi& q) { q.allowlist = allowlist.c_str(); });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "keeper9999@x.io [EMAIL_1] keeper0@x.io");
}

TEST(PiiThroughCInterface, ProtectionStopsAt6400Occurrences) {
  std::string text;
  for (int i = 0; i < 7000; ++i) text += "ab1 ";
  Result r = sanitize_text(text, [](SanitizeRequestFfi& q) {
    q.allowlist = "ab";
    q.customPiiRegex = "ab\\d";
    q.piiMask = 0;
  });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.counts, "{\"CUSTOM\":600}");
  EXPECT_EQ(r.markdown.substr(0, 4 * 6400), text.substr(0, 4 * 6400));
}

TEST(PiiThroughCInterface, IsraeliIdsComeBeforeTheOtherNineDigitNumbers) {
  // 123456782 also passes the Canadian, Australian and Dutch checks.
  Result r = sanitize_text("id 123456782");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "id [IL_NATIONAL_ID_1]");
  r = sanitize_text("id 123456782", [](SanitizeRequestFfi& q) { q.piiMask &= ~bit(18); });
  EXPECT_EQ(r.markdown, "id [CA_SIN_1]");
}

TEST(PiiThroughCInterface, PartialMasksAndPseudonyms) {
  const struct {
    const char* name;
    uint32_t pseudonymize;
    bool partial;
    const char* text;
    const char* want;
  } cases[] = {
      {"partial masks", 0, true, "card 4111 1111 1111 1111, ssn 123-45-6789, account # 12345678",
       "card **** **** **** 1111, ssn XXX-XX-6789, account # ****5678"},
      {"pseudonyms", 1, false, "mail a@x.io from 10.0.0.1 or fe80::1, call (555) 123-4567",
       "mail alex.abbott@example.com from 192.0.2.0 or 2001:db8::0, call +1-555-0100"},
      {"pseudonymize 2 is off", 2, false, "mail a@x.io", "mail [EMAIL_1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = sanitize_text(c.text, [&](SanitizeRequestFfi& q) {
      q.pseudonymize = c.pseudonymize;
      if (c.partial) q.piiMask |= bit(16);
    });
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.markdown, c.want);
  }
}

TEST(PiiThroughCInterface, PseudonymsRunOutIntoNumberedTokens) {
  // 769 distinct IPv4 addresses and 101 distinct phone numbers: the last of
  // each gets the numbered token, the ones before a documentation value.
  std::string ips, phones;
  for (int i = 0; i < 769; ++i) ips += "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256) + "\n";
  for (int i = 0; i < 101; ++i) phones += "(555) 234-" + std::to_string(1000 + i) + "\n";
  const struct {
    const std::string* text;
    uint32_t mask;
    const char* second_last;
    const char* last;
  } cases[] = {
      {&ips, bit(3), "203.0.113.255", "[IP_769]"},
      {&phones, bit(1), "+1-555-0199", "[PHONE_101]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    Result r = sanitize_text(*c.text, [&](SanitizeRequestFfi& q) {
      q.pseudonymize = 1;
      q.piiMask = c.mask;
    });
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = r.markdown.find('\n', at)) != std::string::npos; at = nl + 1)
      lines.push_back(r.markdown.substr(at, nl - at));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.second_last);
    EXPECT_EQ(lines.back(), c.last);
  }
}

TEST(PiiThroughCInterface, LabelsBeforeLongRunsOfSpacesNeitherFailNorStall) {
  // A label, tens of thousands of separators and no value: no match, and no
  // search that runs into the regex engine's limits.
  for (const char* label : {"Account", "MRN:", "Case No.", "chart no"}) {
    SCOPED_TRACE(label);
    const std::string text = std::string(label) + std::string(40000, ' ') + "\n\n:: x-y 1-ab-2 and Account # 12345678";
    Result r = sanitize_text(text);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.counts, "{\"FIN_ACCOUNT\":1}");
  }
}

TEST(PiiThroughCInterface, IbanFollowedByACapitalWord) {
  Result r = sanitize_text("Pay DE89 3704 0044 0532 0130 00 BIC DEUTDEFF or DE89370400440532013000 EUR.");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "Pay [IBAN_1] BIC DEUTDEFF or [IBAN_2] EUR.");
}

TEST(PiiThroughCInterface, CustomRuleLimitsAndEmptyMatches) {
  // A catastrophic rule fails the whole call with status 10 and no output.
  const std::string text = std::string(40000, 'a') + "b";
  Result r = sanitize_text(text, [](SanitizeRequestFfi& q) { q.customPiiRegex = "(a+)+$"; });
  EXPECT_EQ(r.status, 10);
  EXPECT_TRUE(r.all_null);
  EXPECT_TRUE(r.all_zero);
  // A rule that matches the empty string neither loops nor fills the text
  // with tokens: only its non-empty matches are replaced.
  r = sanitize_text("banana", [](SanitizeRequestFfi& q) { q.customPiiRegex = "a*"; });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "b[CUSTOM_1]n[CUSTOM_1]n[CUSTOM_1]");
  EXPECT_EQ(r.counts, "{\"CUSTOM\":3}");
}

}  // namespace

// Letters with tables whose cells are too narrow for their values, exported
// by the office suite as DOCX and as PDF. In the PDF a wrapped cell's lines
// stand under each other while the cells beside them go on, so a value is
// cut by the next cells' text ("james.oconnor@exa +1 (415) 555-0132" /
// "mple.com"); in the DOCX each value is whole. Both must give the same
// findings, and no piece of a value may stay in the PDF's output.
// wrapped_letter was made from its .fodt, the others by
// make_table_letters.py.
TEST(PiiThroughCInterface, ValuesWrappedInTableCellsOfAPdfAreFoundAsInTheDocx) {
  auto sanitize_file = [](const std::string& name) {
    const std::string path = std::string(PELLORIN_PII_FIXTURES) + "/" + name;
    SanitizeRequestFfi r = text_request("");
    r.filePath = path.c_str();
    r.stripHeadersFooters = 1;  // the application's defaults
    r.normalizeLayout = 1;
    return run(r);
  };
  const struct {
    const char* letter;
    std::size_t findings;
    std::vector<const char*> pieces;  // none of these may stay in clear
  } cases[] = {
      {"wrapped_letter", 5, {"GB82", "7654", "4111", "sk-live", "arjtT1", "@", "ple.com", "traders"}},
      {"table_letter_wide",
       20,
       {"@", "oconnor", "mueller", "hassan", "quillfe", "lindenbau", "consulting.de", "mple.", "0132", "4111", "1111",
        "0004", "1881", "10005", "GB82", "7654", "0130", "3M02", "ABNA", "sk-live", "N8pR3sVw", "ghp_", "L2m3", "AKIA",
        "N7EXAMPLE", "xoxb", "9f8e7d"}},
      {"table_letter_narrow",
       20,
       {"@", "oconno", "mueller", "hassan", "quillfe", "linden", "consulting.de", "mple.", "0132", "4111",
        "1111", "0004", "1881", "10005", "GB82", "7654", "0130", "3M02", "ABNA", "sk-live", "mN8pR3sVw", "ghp_",
        "5P6q7R8", "AKIA", "NN7EXAMPL", "xoxb", "9f8e7d"}},
      // Prose: justified paragraphs and a bullet list with values in
      // running text give what they gave before tables were read by cell.
      {"prose_letter", 9, {"@", "0958", "0132", "GB82", "4111", "sk-live"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    const Result pdf = sanitize_file(std::string(c.letter) + ".pdf");
    const Result docx = sanitize_file(std::string(c.letter) + ".docx");
    ASSERT_EQ(pdf.status, PELLORIN_STATUS_OK);
    ASSERT_EQ(docx.status, PELLORIN_STATUS_OK);
    EXPECT_EQ(pdf.findings, docx.findings);
    EXPECT_EQ(pdf.counts, docx.counts);
    std::size_t findings = 0;
    for (std::size_t at = 0; (at = pdf.findings.find("\"kind\"", at)) != std::string::npos; ++at) ++findings;
    EXPECT_EQ(findings, c.findings);
    for (const char* piece : c.pieces)
      EXPECT_EQ(pdf.markdown.find(piece), std::string::npos) << piece << " in\n" << pdf.markdown;
  }
}

// The justified paragraphs of a letter keep their lines: the wide gaps of
// justified text make no table, and no line of prose is joined to another.
TEST(PiiThroughCInterface, JustifiedProseOfAPdfKeepsItsLines) {
  const std::string path = std::string(PELLORIN_PII_FIXTURES) + "/prose_letter.pdf";
  SanitizeRequestFfi r = text_request("");
  r.filePath = path.c_str();
  const Result pdf = run(r);
  ASSERT_EQ(pdf.status, PELLORIN_STATUS_OK);
  EXPECT_NE(pdf.source.find("the phone, the\ninvoices for the migration project will from now on go to\naccounts.payable@"),
            std::string::npos)
      << pdf.source;
}

namespace {

std::string read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  std::string item;
  for (const char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!item.empty()) out.push_back(std::move(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) out.push_back(std::move(item));
  return out;
}

}  // namespace

// A payroll sheet printed to PDF by the office suite: each row's SSN stands
// beside its salary, across a space or a line break. Every SSN is found
// whole, no group of one stays in clear, and every figure of the sheet is
// still there (no cents lost to a phone number or a card).
// make_payroll_print.py made payroll_print.pdf from payroll.csv.
TEST(PiiThroughCInterface, APayrollPrintHidesEverySsnAndKeepsEveryFigure) {
  const std::string dir = PELLORIN_PII_FIXTURES;
  const std::string path = dir + "/payroll_print.pdf";
  SanitizeRequestFfi r = text_request("");
  r.filePath = path.c_str();
  r.stripHeadersFooters = 1;  // the application's defaults
  r.normalizeLayout = 1;
  const Result pdf = run(r);
  ASSERT_EQ(pdf.status, PELLORIN_STATUS_OK);
  EXPECT_EQ(pdf.counts, "{\"SSN\":12}") << pdf.markdown;
  const std::vector<std::string> printed = split(pdf.markdown, " \n\t|");
  const auto in_print = [&](const std::string& word) {
    return std::find(printed.begin(), printed.end(), word) != printed.end();
  };
  const std::vector<std::string> lines = split(read_text_file(dir + "/payroll.csv"), "\n");
  ASSERT_EQ(lines.size(), 13u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> cells = split(lines[i], ",");
    ASSERT_EQ(cells.size(), 5u);
    SCOPED_TRACE(cells[1]);
    for (const std::string& group : split(cells[1], "-"))
      for (const std::string& digits : split(pdf.markdown, " \n\t|.-[]_"))
        EXPECT_NE(digits, group) << pdf.markdown;
    for (std::size_t figure = 2; figure < cells.size(); ++figure)
      EXPECT_TRUE(in_print(cells[figure])) << cells[figure] << " in\n" << pdf.markdown;
  }
}

// A ledger exported with quoted descriptions ("contract, as") is read as a
// table; none of its figures is a phone number and each field is a cell.
TEST(PiiThroughCInterface, ALedgerExportIsATableWithoutPhoneNumbers) {
  const std::string csv = pellorin::ledger_csv(2000);
  SanitizeRequestFfi r = text_request("");
  r.bytes = reinterpret_cast<const uint8_t*>(csv.data());
  r.bytesLength = static_cast<uint32_t>(csv.size());
  r.normalizeLayout = 1;
  const Result table = run(r);
  ASSERT_EQ(table.status, PELLORIN_STATUS_OK);
  EXPECT_EQ(table.counts, "{}") << table.findings.substr(0, 400);
  ASSERT_EQ(table.markdown.rfind("| id | date | account | description | amount |", 0), 0u)
      << table.markdown.substr(0, 400);
  std::size_t rows = 0;
  for (const std::string& line : split(table.markdown, "\n")) rows += line.starts_with("| ") ? 1 : 0;
  EXPECT_EQ(rows, 2002u);  // the header, its rule and 2,000 rows
  const std::string first_row = csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1));
  const std::size_t open = first_row.find('"'), close = first_row.find('"', open + 1);
  const std::string description = first_row.substr(open + 1, close - open - 1);
  EXPECT_NE(table.markdown.find("| " + description + " |"), std::string::npos) << description;
}
