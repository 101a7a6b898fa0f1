// The in-app fallback sanitizer.
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include "core/fallback/ffi_stub.h"
#include "core/fallback/stub_chunker.h"
#include "core/fallback/stub_pseudonyms.h"
#include "number_boundary_cases.h"
#include "shared/models/chunk_splitter.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

SanitizeSuccess run(const QString& text, const SanitizeConfig& config = {}) {
  const SanitizeResult r = stubSanitize(text, config);
  EXPECT_TRUE(r.isSuccess()) << (r.isFailure() ? r.failure().message.toStdString() : "");
  return r.isSuccess() ? r.success() : SanitizeSuccess{};
}

QString redacted(const char* text, std::uint32_t mask, SanitizeConfig config = {}) {
  return stubRedactPii(QString::fromUtf8(text), config.copyWith({.piiMask = mask})).text;
}

constexpr std::uint32_t bit(int n) { return 1u << n; }

// One row per detector and per kind of miss: the detector alone (its own
// bit), on a value it must take and on look-alikes it must leave.
struct DetectorCase {
  const char* name;
  std::uint32_t mask;
  const char* text;
  const char* expected;
};

TEST(FfiStubTest, EachDetectorTakesValidValuesAndLeavesLookAlikes) {
  const DetectorCase cases[] = {
      {"secret: AWS key", bit(7), "key AKIAIOSFODNN7EXAMPLE here", "key [SECRET_1] here"},
      {"secret: GitHub token", bit(7), "ghp_abcdefghijklmnopqrstuvwxyz0123456789", "[SECRET_1]"},
      {"secret: too short", bit(7), "ghp_abc", "ghp_abc"},
      {"secret: Stripe", bit(7), "sk_live_abcdefghijklmnopqrstu1", "[SECRET_1]"},
      {"secret: JWT", bit(7), "eyJhbGciOiJI.eyJzdWIiOiIx.abcdefgh1234", "[SECRET_1]"},
      {"email", bit(0), "Mail ann.lee+x@mail.corp.example now", "Mail [EMAIL_1] now"},
      {"email: no TLD", bit(0), "ann@localhost", "ann@localhost"},
      {"iban grouped", bit(6), "IBAN DE89 3704 0044 0532 0130 00.", "IBAN [IBAN_1]."},
      {"iban bad check", bit(6), "DE89 3704 0044 0532 0130 01", "DE89 3704 0044 0532 0130 01"},
      {"iban lower case", bit(6), "de89 3704 0044 0532 0130 00", "de89 3704 0044 0532 0130 00"},
      // The pattern swallows a following upper-case word, the whole match
      // then fails its check digits; the longest valid prefix is taken.
      {"iban followed by BIC", bit(6), "DE89 3704 0044 0532 0130 00 BIC COBADEFF", "[IBAN_1] BIC COBADEFF"},
      {"iban followed by currency", bit(6), "GB82 WEST 1234 5698 7654 32 EUR", "[IBAN_1] EUR"},
      {"ipv6 compressed", bit(4), "host fe80::1 up", "host [IPV6_1] up"},
      {"ipv6 full", bit(4), "2001:0db8:85a3:0000:0000:8a2e:0370:7334", "[IPV6_1]"},
      {"ipv6 clock time", bit(4), "at 12:30:45 sharp", "at 12:30:45 sharp"},
      // An earlier branch of the alternation matches only the front of the
      // address; the whole address is the value.
      {"ipv6 compressed in the middle", bit(4), "via 2001:db8:85a3::8a2e:370:7334 ok", "via [IPV6_1] ok"},
      {"ipv6 compressed, long tail", bit(4), "fe80::1ff:fe23:4567:890a", "[IPV6_1]"},
      {"ip", bit(3), "from 192.168.1.20 to 10.0.0.1", "from [IP_1] to [IP_2]"},
      {"ip: octet out of range", bit(3), "999.1.1.1", "999.1.1.1"},
      {"card with blanks", bit(2), "card 4111 1111 1111 1111 ok", "card [CARD_1] ok"},
      {"card bad Luhn", bit(2), "4111 1111 1111 1112", "4111 1111 1111 1112"},
      // As the engine: a card after another number of its line (the cell
      // before it in a row joined by spaces); not after four-digit figures.
      {"card after an amount", bit(2), "Lee 10000 3782 822463 10005 paid", "Lee 10000 [CARD_1] paid"},
      {"card after a phone number", bit(1) | bit(2), "Lee +44 20 7946 0958 4111 1111 1111 1111",
       "Lee [PHONE_1] [CARD_1]"},
      {"card after an SSN passing the check with it", bit(2) | bit(5), "Lee 219-09-9999 3782 822463 10005 x",
       "Lee [SSN_1] [CARD_1] x"},
      {"card after four-digit figures", bit(2), "Totals 1200 3400 5600 7800 9000 4012 8888 8888 1881",
       "Totals 1200 3400 5600 7800 9000 4012 8888 8888 1881"},
      {"israeli id", bit(18), "id 123-456-782", "id [IL_NATIONAL_ID_1]"},
      {"israeli id via bit 8", bit(8), "id 123456782", "id [IL_NATIONAL_ID_1]"},
      {"israeli id bad check", bit(18), "123456789", "123456789"},
      {"uk nino", bit(17), "NI AB 12 34 56 C", "NI [UK_NINO_1]"},
      {"uk nino via bit 8", bit(8), "AB123456C", "[UK_NINO_1]"},
      {"uk nino bad prefix", bit(17), "DA123456C", "DA123456C"},
      {"nhs", bit(19), "NHS 943 476 5919", "NHS [NHS_NUMBER_1]"},
      {"nhs bad check", bit(19), "943 476 5918", "943 476 5918"},
      {"ca sin", bit(20), "SIN 130-692-544", "SIN [CA_SIN_1]"},
      {"my number", bit(25), "1234-5678-9018", "[JP_MY_NUMBER_1]"},
      {"steuer-id", bit(21), "86095742719", "[DE_STEUER_ID_1]"},
      {"nir", bit(22), "NIR 1 85 05 78 006 084 91", "NIR [FR_NIR_1]"},
      {"codice fiscale", bit(23), "CF RSSMRA85T10A562S", "CF [IT_CODICE_FISCALE_1]"},
      {"dni", bit(24), "DNI 12345678Z", "DNI [ES_DNI_1]"},
      {"nie", bit(24), "X1234567L", "[ES_DNI_1]"},
      {"tfn", bit(26), "TFN 123456782", "TFN [AU_TFN_1]"},
      {"tfn repeated digits", bit(26), "333333333", "333333333"},
      {"bsn", bit(27), "BSN 111222333", "BSN [NL_BSN_1]"},
      {"rrn", bit(28), "900101-1234567", "[KR_RRN_1]"},
      {"rrn month 13", bit(28), "901301-1234567", "901301-1234567"},
      {"mrn keeps its label", bit(13), "MRN: 4827163", "MRN: [MRN_1]"},
      {"mrn ignores case", bit(13), "medical record no. AB-1234", "medical record no. [MRN_1]"},
      {"mrn needs a digit", bit(13), "Patient ID ABCDEFG", "Patient ID ABCDEFG"},
      {"docket after its keyword", bit(14), "Docket No. 1:24-cv-00123", "Docket No. [DOCKET_1]"},
      {"docket without keyword", bit(14), "see 23-CR-456 today", "see [DOCKET_1] today"},
      {"account keeps its label", bit(15), "Account # 1234 5678 9012", "Account # [FIN_ACCOUNT_1]"},
      {"account too short", bit(15), "acct 123456", "acct 123456"},
      {"npi", bit(9), "NPI 1234567893", "NPI [NPI_1]"},
      {"npi bad check", bit(9), "NPI 1234567890", "NPI 1234567890"},
      {"dea", bit(10), "DEA AB1234563", "DEA [DEA_1]"},
      {"dea bad first letter", bit(10), "DEA QB1234563", "DEA QB1234563"},
      {"ndc", bit(11), "NDC 12345-6789-01", "NDC [NDC_1]"},
      {"icd10", bit(12), "Dx J45.909 and E11", "Dx [ICD10_1] and [ICD10_2]"},
      {"icd10 never U", bit(12), "U07", "U07"},
      {"phone international", bit(1), "call +44 20 7946 0958", "call [PHONE_1]"},
      {"phone parenthesised", bit(1), "(212) 555-0147", "[PHONE_1]"},
      // The first branch stops one digit short; the Indian branch takes all.
      {"phone india with country code", bit(1), "call +91 98765 43210 now", "call [PHONE_1] now"},
      {"phone israel with country code", bit(1), "+972 52 123 4567", "[PHONE_1]"},
      {"phone plain digits are no phone", bit(1), "order 12345678", "order 12345678"},
      {"ssn", bit(5), "SSN 123-45-6789.", "SSN [SSN_1]."},
      {"ssn wrong shape", bit(5), "123-456-789", "123-456-789"},
      {"ascii digits only", bit(5), "١٢٣-٤٥-٦٧٨٩", "١٢٣-٤٥-٦٧٨٩"},
      {"bits 29-31 enable nothing", bit(29) | bit(30) | bit(31), "ann@corp.example 123-45-6789",
       "ann@corp.example 123-45-6789"},
      {"partial bit alone enables nothing", bit(16), "123-45-6789", "123-45-6789"},
  };
  for (const DetectorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(redacted(c.text, c.mask), QString::fromUtf8(c.expected));
  }
}

// The engine's table of figures and phone numbers: a phone number never
// takes part of a larger number, bare groups never cross a line break or
// TAB, and numbers with a country or area code still wrap.
TEST(FfiStubTest, PhoneNumbersNeverTakePartsOfOtherNumbers) {
  for (const NumberBoundaryCase& c : kNumberBoundaryCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(redacted(c.text, kDefaultPiiMask), QString::fromUtf8(c.want));
  }
}

TEST(FfiStubTest, RunOrderDecidesBetweenOverlappingCategories) {
  // 123456782 passes the Israeli test and the BSN-shaped pattern; the
  // earlier detector takes it and the later one never sees it.
  EXPECT_EQ(redacted("n 123456782", kDefaultPiiMask), QStringLiteral("n [IL_NATIONAL_ID_1]"));
  // 111222333 fails the Israeli test, the Canadian one (Luhn) ... and is a BSN.
  EXPECT_EQ(redacted("n 111222333", bit(18) | bit(27)), QStringLiteral("n [NL_BSN_1]"));
}

TEST(FfiStubTest, ValuesShareOneFindingAndCountEveryOccurrence) {
  const SanitizeSuccess s = run(QStringLiteral("a@b.example, a@b.example, c@d.example and a@b.example"));
  EXPECT_EQ(s.markdown, QStringLiteral("[EMAIL_1], [EMAIL_1], [EMAIL_2] and [EMAIL_1]"));
  EXPECT_EQ(s.redactions, 4);
  ASSERT_EQ(s.findings.size(), 2);
  EXPECT_EQ(s.findings[0].index, 1);
  EXPECT_EQ(s.findings[1].original, QStringLiteral("c@d.example"));
  ASSERT_EQ(s.counts.size(), 1u);
  EXPECT_EQ(s.counts[0], std::make_pair(QStringLiteral("EMAIL"), std::int64_t{4}));
}

TEST(FfiStubTest, FindingsAndCountsFollowRunOrder) {
  const StubRedaction r = stubRedactPii(QStringLiteral("Call +44 20 7946 0958 or mail x@y.example, key AKIAIOSFODNN7EXAMPLE"),
                                        SanitizeConfig{});
  QStringList kinds;
  for (const auto& [code, n] : r.counts) kinds.append(code);
  EXPECT_EQ(kinds, (QStringList{QStringLiteral("SECRET"), QStringLiteral("EMAIL"), QStringLiteral("PHONE")}));
  ASSERT_EQ(r.findings.size(), 3);
  EXPECT_EQ(r.findings[0].kind, QStringLiteral("SECRET"));
  EXPECT_EQ(r.findings[2].kind, QStringLiteral("PHONE"));
}

TEST(FfiStubTest, PartialMasksKeepSeparatorsAndTheLastFourDigits) {
  const SanitizeConfig partial = SanitizeConfig{}.copyWith({.piiMask = kDefaultPiiMask | kPartialMaskBit});
  EXPECT_EQ(stubRedactPii(QStringLiteral("SSN 123-45-6789"), partial).text, QStringLiteral("SSN XXX-XX-6789"));
  EXPECT_EQ(stubRedactPii(QStringLiteral("4111 1111 1111 1111"), partial).text, QStringLiteral("**** **** **** 1111"));
  EXPECT_EQ(stubRedactPii(QStringLiteral("Account No. 4820-1937-5561"), partial).text,
            QStringLiteral("Account No. ****-****-5561"));
  // Two cards with the same last four: one mask, two findings.
  const StubRedaction two = stubRedactPii(QStringLiteral("4111 1111 1111 1111 / 5500 0000 0040 1111"),
                                          partial.copyWith({.piiMask = bit(2) | kPartialMaskBit}));
  ASSERT_EQ(two.findings.size(), 2);
  EXPECT_EQ(two.findings[0].replacement, two.findings[1].replacement);
  EXPECT_EQ(two.findings[1].index, 2);
  // Other categories are not masked partially.
  EXPECT_EQ(stubRedactPii(QStringLiteral("x@y.example"), partial).text, QStringLiteral("[EMAIL_1]"));
}

TEST(FfiStubTest, Pseudonyms) {
  const SanitizeConfig pseudo = SanitizeConfig{}.copyWith({.pseudonymize = true});
  const StubRedaction r = stubRedactPii(
      QStringLiteral("a@x.example b@x.example 10.0.0.1 fe80::1 +44 20 7946 0958 123-45-6789"), pseudo);
  EXPECT_EQ(r.text, QStringLiteral("alex.abbott@example.com alex.bennett@example.com 192.0.2.0 2001:db8::0 "
                                   "+1-555-0100 [SSN_1]"));
}

struct PseudonymCase {
  std::uint32_t i;
  const char* email;
  const char* phone;  // "" = none
  const char* ipv4;   // "" = none
  const char* ipv6;
};

TEST(FfiStubTest, PseudonymGeneratorsAndTheirLimits) {
  const PseudonymCase cases[] = {
      {0, "alex.abbott@example.com", "+1-555-0100", "192.0.2.0", "2001:db8::0"},
      {40, "blake.abbott@example.com", "+1-555-0140", "192.0.2.40", "2001:db8::28"},
      {99, "casey.turner@example.com", "+1-555-0199", "192.0.2.99", "2001:db8::63"},
      {100, "casey.underhill@example.com", "", "192.0.2.100", "2001:db8::64"},
      {767, "", "", "203.0.113.255", "2001:db8::2ff"},
      {768, "", "", "", "2001:db8::300"},
      // The 1,601st value would repeat the first one: its number keeps it apart.
      {1599, "shannon.norton@example.com", "", "", "2001:db8::63f"},
      {1600, "alex.abbott1600@example.com", "", "", "2001:db8::640"},
      {1641, "blake.bennett1641@example.com", "", "", "2001:db8::669"},
  };
  for (const PseudonymCase& c : cases) {
    SCOPED_TRACE(c.i);
    if (*c.email) {
      EXPECT_EQ(stub::fakeEmail(c.i), QString::fromUtf8(c.email));
    }
    EXPECT_EQ(stub::fakePhone(c.i).value_or(QString()), QString::fromUtf8(c.phone));
    EXPECT_EQ(stub::fakeIpv4(c.i).value_or(QString()), QString::fromUtf8(c.ipv4));
    EXPECT_EQ(stub::fakeIpv6(c.i), QString::fromUtf8(c.ipv6));
  }
}

TEST(FfiStubTest, PseudonymsFallBackToNumberedTokensPastTheirRange) {
  QString phones, mails;
  for (int i = 0; i < 101; ++i) phones += QStringLiteral("+44 20 7946 %1 ").arg(1000 + i);
  const StubRedaction r = stubRedactPii(phones, SanitizeConfig{}.copyWith({.pseudonymize = true, .piiMask = bit(1)}));
  ASSERT_EQ(r.findings.size(), 101);
  EXPECT_EQ(r.findings[99].replacement, QStringLiteral("+1-555-0199"));
  EXPECT_EQ(r.findings[100].replacement, QStringLiteral("[PHONE_101]"));

  for (int i = 0; i < 1601; ++i) mails += QStringLiteral("u%1@corp.example ").arg(i);
  const StubRedaction m = stubRedactPii(mails, SanitizeConfig{}.copyWith({.pseudonymize = true, .piiMask = bit(0)}));
  ASSERT_EQ(m.findings.size(), 1601);
  QSet<QString> distinct;
  for (const RedactionFinding& f : m.findings) distinct.insert(f.replacement);
  EXPECT_EQ(distinct.size(), 1601) << "every address keeps a pseudonym of its own";
}

TEST(FfiStubTest, AllowlistProtectsExactValuesAndDomains) {
  const SanitizeConfig allow = SanitizeConfig{}.copyWith(
      {.allowlist = QStringList{QStringLiteral("  SUPPORT@ACME.EXAMPLE "), QStringLiteral("@partner.example"), QStringLiteral("  ")}});
  const StubRedaction r = stubRedactPii(
      QStringLiteral("support@acme.example, bob@partner.example, eve@evilpartner.example, x@sub.partner.example"), allow);
  EXPECT_EQ(r.text, QStringLiteral("support@acme.example, bob@partner.example, [EMAIL_1], [EMAIL_2]"));
  EXPECT_EQ(r.count, 2);
  // Domains are protected only while EMAIL runs, as before.
  EXPECT_EQ(stubRedactPii(QStringLiteral("bob@partner.example"), allow.copyWith({.piiMask = bit(5)})).text,
            QStringLiteral("bob@partner.example"));
}

// Placeholders are private-use characters; a document that already holds
// them must come back with its own characters, not with protected values.
TEST(FfiStubTest, AllowlistPlaceholdersSkipCharactersTheTextHolds) {
  const QString text = QStringLiteral("keep Acme \uE000 and \uE001 then 123-45-6789");
  const StubRedaction r = stubRedactPii(text, SanitizeConfig{}.copyWith({.allowlist = QStringList{QStringLiteral("Acme")}}));
  EXPECT_EQ(r.text, QStringLiteral("keep Acme \uE000 and \uE001 then [SSN_1]"));
}

TEST(FfiStubTest, AllowlistStillHoldsWhenThePrivateUseAreaIsUsedUp) {
  // 6,401 distinct allowlisted SSNs; only 6,400 placeholders exist. The
  // last one is scanned like any other text, and its match is then kept
  // because every match is checked against the allowlist.
  QStringList allow;
  QString text;
  for (int i = 0; i <= kMaxPlaceholders; ++i) {
    const QString ssn = QStringLiteral("%1-%2-%3").arg(100 + i / 100, 3, 10, QChar(u'0')).arg(i % 100, 2, 10, QChar(u'0')).arg(1000 + i % 9000);
    allow.append(ssn);
    text += ssn + u' ';
  }
  const StubRedaction r = stubRedactPii(text, SanitizeConfig{}.copyWith({.allowlist = allow, .piiMask = bit(5)}));
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(r.text == text) << "an allowlisted number was replaced";
}

// Matches the placeholders do not cover are still checked, the way the
// engine checks them: "@domain" entries keep any category's match that ends
// with the domain, also when EMAIL is off and nothing hid the address.
TEST(FfiStubTest, EveryMatchIsCheckedAgainstTheAllowlist) {
  const SanitizeConfig config = SanitizeConfig{}.copyWith(
      {.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("r"), QStringLiteral("\\S+@\\S+"), true}},
       .allowlist = QStringList{QStringLiteral("@Partner.Example")},
       .piiMask = 0});
  EXPECT_EQ(stubRedactPii(QStringLiteral("bob@partner.example eve@corp.example"), config).text,
            QStringLiteral("bob@partner.example [CUSTOM_1]"));
}

TEST(FfiStubTest, CustomRules) {
  const auto withRule = [](const char* pattern) {
    return SanitizeConfig{}.copyWith(
        {.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("r"), QString::fromUtf8(pattern), true}}});
  };
  EXPECT_EQ(stubRedactPii(QStringLiteral("see PROJECT-42 and PROJECT-42"), withRule("PROJECT-\\d+")).text,
            QStringLiteral("see [CUSTOM_1] and [CUSTOM_1]"));
  // Runs last, and sees the tokens of the categories before it.
  EXPECT_EQ(stubRedactPii(QStringLiteral("x@y.example"), withRule("\\[EMAIL_\\d\\]")).text, QStringLiteral("[CUSTOM_1]"));
  // A pattern that matches the empty string would otherwise put a token
  // between every two characters.
  const StubRedaction empty = stubRedactPii(QStringLiteral("abc x x"), withRule("x*"));
  EXPECT_EQ(empty.text, QStringLiteral("abc [CUSTOM_1] [CUSTOM_1]"));
  EXPECT_EQ(empty.count, 2);
  EXPECT_EQ(stubRedactPii(QStringLiteral("😀😀"), withRule("q?")).text, QStringLiteral("😀😀"));
  // ECMAScript's \s includes the no-break space.
  EXPECT_EQ(stubRedactPii(QStringLiteral("ID\u00A0777"), withRule("ID\\s\\d+")).text, QStringLiteral("[CUSTOM_1]"));

  const SanitizeResult bad = stubSanitize(QStringLiteral("x@y.example"), withRule("("));
  ASSERT_TRUE(bad.isFailure());
  EXPECT_EQ(bad.failure().code, SanitizeErrorCode::invalidPiiRegex);
  EXPECT_EQ(bad.failure().message, QStringLiteral("Your custom PII regex is invalid. Edit it in Settings."));
  EXPECT_TRUE(stubSanitize(QStringLiteral("x"), withRule("(").copyWith({.scrubPii = false})).isSuccess());

  // Short runs keep every start position under PCRE2's own limits; the
  // budget of the whole search ends the call, and says why.
  QString runs;
  while (runs.size() < 200'000) runs += QString(20, u'a') + u'!';
  const SanitizeResult slow = stubSanitize(runs, withRule("(a+)+$"));
  ASSERT_TRUE(slow.isFailure());
  EXPECT_EQ(slow.failure(), SanitizeFailure::customRuleSearchLimit());
  EXPECT_TRUE(slow.failure().message.contains(QStringLiteral("hit its search limit")));
}

TEST(FfiStubTest, LayoutWrapperAndFigures) {
  const SanitizeSuccess plain = run(QStringLiteral("one\n\n\n\ntwo"), SanitizeConfig{}.copyWith({.scrubPii = false}));
  EXPECT_EQ(plain.markdown, QStringLiteral("one\n\ntwo"));
  EXPECT_EQ(plain.redactions, 0);
  EXPECT_TRUE(plain.findings.isEmpty());
  EXPECT_EQ(plain.originalTokens, 10);
  EXPECT_EQ(plain.sanitizedTokens, 8);
  EXPECT_EQ(plain.pageCount, 1);
  EXPECT_EQ(plain.chunkCount, 1);
  EXPECT_GE(plain.executionMs, 1);
  EXPECT_EQ(plain.sourceText, QStringLiteral("one\n\n\n\ntwo"));

  const SanitizeSuccess kept = run(QStringLiteral("a\n\n\nb"), SanitizeConfig{}.copyWith({.normalizeLayout = false}));
  EXPECT_EQ(kept.markdown, QStringLiteral("a\n\n\nb"));

  const SanitizeSuccess wrapped = run(QStringLiteral("x@y.example"), SanitizeConfig{}.copyWith({.wrapXml = true}));
  EXPECT_EQ(wrapped.markdown, QStringLiteral("<context>\n[EMAIL_1]\n</context>\n"));
}

TEST(FfiStubTest, AutoChunkPacksByCharacters) {
  const SanitizeSuccess s = run(QStringLiteral("Aaaaaa. Bbbbbb. Cccccc."),
                                SanitizeConfig{}.copyWith({.autoChunk = true, .chunkBudget = 10}));
  EXPECT_EQ(s.chunkCount, 3);
  EXPECT_EQ(s.markdown, QStringLiteral("<part_1_of_3>\nAaaaaa. \n</part_1_of_3>\n\n<part_2_of_3>\nBbbbbb. \n</part_2_of_3>"
                                       "\n\n<part_3_of_3>\nCccccc.\n</part_3_of_3>"));
  EXPECT_EQ(s.sanitizedTokens, 23) << "measured before chunking";
  // Within the budget: no wrapper.
  const SanitizeSuccess small = run(QStringLiteral("Short."), SanitizeConfig{}.copyWith({.autoChunk = true, .chunkBudget = 6}));
  EXPECT_EQ(small.markdown, QStringLiteral("Short."));
  EXPECT_EQ(small.chunkCount, 1);
}

TEST(FfiStubTest, CascadeSplitsAtHeadingsParagraphsAndSentences) {
  EXPECT_EQ(stub::cascadeSplit(QStringLiteral("Intro.\n# Title\nBody one. Body two.\n\nNext para.")),
            (QStringList{QStringLiteral("Intro.\n"), QStringLiteral("# Title\nBody one. "), QStringLiteral("Body two."),
                         QStringLiteral("Next para.")}));
  EXPECT_EQ(stub::cascadeSplit(QStringLiteral("Text.\n### Deep\nMore.")),
            (QStringList{QStringLiteral("Text.\n### Deep\nMore.")}));
  EXPECT_EQ(stub::cascadeSplit(QStringLiteral("  \n\n ")), (QStringList{QString()}));
  EXPECT_EQ(stub::splitSentences(QStringLiteral("Mr. A came. Pi is 3.14 today.")),
            (QStringList{QStringLiteral("Mr. "), QStringLiteral("A came. "), QStringLiteral("Pi is 3.14 today.")}));
}

// Overlapping runs (inspector, batch, hot key) share the compiled patterns.
TEST(FfiStubTest, ConcurrentRunsAgree) {
  const QString text = QStringLiteral("Mail ann@corp.example, card 4111 1111 1111 1111, IBAN GB82 WEST 1234 5698 7654 32 EUR, "
                                      "MRN: 4827163, call +44 20 7946 0958. ").repeated(20);
  const SanitizeSuccess expected = run(text);
  QList<QFuture<SanitizeResult>> runs;
  for (int i = 0; i < 16; ++i) runs.append(QtConcurrent::run([text] { return stubSanitize(text, SanitizeConfig{}); }));
  for (QFuture<SanitizeResult>& f : runs) {
    const SanitizeResult r = f.result();
    ASSERT_TRUE(r.isSuccess());
    EXPECT_EQ(r.success().markdown, expected.markdown);
    EXPECT_EQ(r.success().findings, expected.findings);
  }
}

TEST(FfiStubTest, LoneSurrogatesDoNotHideTheRestOfTheText) {
  QString text = QStringLiteral("x@y.example ");
  text += QChar(0xD800);
  text += QStringLiteral(" 123-45-6789");
  const StubRedaction r = stubRedactPii(text, SanitizeConfig{});
  EXPECT_EQ(r.count, 2);

  // A rule or an allowlist entry holding one reads it as U+FFFD too, as
  // the engine receives them.
  const QString lone(QChar(0xDC00));
  const SanitizeConfig config = SanitizeConfig{}.copyWith(
      {.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("r"), QStringLiteral("ID") + lone, true}},
       .allowlist = QStringList{QStringLiteral("K") + lone}});
  const SanitizeResult s = stubSanitize(QStringLiteral("ID") + lone + QStringLiteral(" K") + lone, config);
  ASSERT_TRUE(s.isSuccess());
  EXPECT_EQ(s.success().markdown, QStringLiteral("[CUSTOM_1] K\uFFFD"));
}

}  // namespace
}  // namespace pellorin
