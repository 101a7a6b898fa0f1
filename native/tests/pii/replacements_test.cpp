// Replacement texts: tokens, partial masks, pseudonyms and their limits.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>
#include <string>

#include "pii/pseudonyms.h"
#include "pii/redactor.h"

namespace pellorin {
namespace {

// Each generator maps a zero-based index to a pseudonym, or to nullopt once its pool is spent.
// Addresses walk three blocks of 256, so index 256 opens the second block and 767 is the last
// address of the third. A name pairs given name index / 40 with family name index % 40, giving
// 1600 pairs: 41 is Blake Bennett. Index 1600 gives Alex Abbott1600 and 1601 gives
// alex.bennett1601. Phones stop after 100.
TEST(Pseudonyms, GeneratorsAndWhereTheyRunOut) {
  // Both sides are optionals, so nullopt can mark an exhausted pool and compare equal to an
  // expected nullopt.
  struct Case {
    const char* name;
    std::optional<std::string> got;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"ipv4 first", fake_ipv4(0), "192.0.2.0"},
      {"ipv4 end of first block", fake_ipv4(255), "192.0.2.255"},
      {"ipv4 second block", fake_ipv4(256), "198.51.100.0"},
      {"ipv4 last", fake_ipv4(767), "203.0.113.255"},
      {"ipv4 exhausted", fake_ipv4(768), std::nullopt},
      {"ipv6 first", fake_ipv6(0), "2001:db8::0"},
      {"ipv6 hex", fake_ipv6(255), "2001:db8::ff"},
      {"ipv6 no leading zeros", fake_ipv6(4096), "2001:db8::1000"},
      {"name first", fake_name(0), "Alex Abbott"},
      {"name next family", fake_name(1), "Alex Bennett"},
      {"name next given", fake_name(40), "Blake Abbott"},
      {"name last pair", fake_name(1599), "Shannon Norton"},
      {"name numbered", fake_name(1600), "Alex Abbott1600"},
      {"email first", fake_email(0), "alex.abbott@example.com"},
      {"email 41st", fake_email(41), "blake.bennett@example.com"},
      {"email numbered", fake_email(1601), "alex.bennett1601@example.com"},
      {"phone first", fake_phone(0), "+1-555-0100"},
      {"phone last", fake_phone(99), "+1-555-0199"},
      {"phone exhausted", fake_phone(100), std::nullopt},
  };
  for (const Case& c : cases) {
    // All cases share one assertion, so the case name in the trace is what tells a failing case
    // apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

// Only the first character changes: an empty input stays empty, and a leading digit leaves the
// text as it is. The non-ASCII cases show that the first character can become more than one
// character, so the result may be longer than the input.
TEST(Pseudonyms, CapitalizeUsesTheFullUpperCaseMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"alex", "Alex"},
      {"Alex", "Alex"},
      {"1abc", "1abc"},
      {"\u00dfa", "SSa"},                  // sharp s becomes two letters
      {"\u00e9clair", "\u00c9clair"},      // é
      {"\u01c6x", "\u01c4x"},              // dž: upper case, not title case
      {"\u0149a", "\u02bcNa"},             // ŉ: apostrophe + N
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(capitalize(in), want);
  }
}

// Replaces each value of `values` in order within one Redactor and returns
// the replacements.
std::vector<std::string> replace_all(PiiKind kind, const DetectionContext& ctx, const std::vector<std::string>& values,
                                     Redactor* keep = nullptr) {
  // local is built even when keep is given. Only the chosen Redactor sees the values, so a caller
  // that passes keep can read its counts and findings afterwards.
  Redactor local(kind, ctx);
  Redactor& r = keep != nullptr ? *keep : local;
  std::vector<std::string> out;
  // All values go through one Redactor in order, because token numbers and pseudonym indices
  // follow the order in which distinct values are first seen.
  for (const std::string& v : values) out.push_back(replacement_for(r, v));
  return out;
}

TEST(ReplacementFor, TokensNumberDistinctValuesAndCountEveryOccurrence) {
  const Allowlist none;
  // The context asks for neither pseudonyms nor partial masks, so every replacement is a numbered
  // token.
  const DetectionContext ctx{none, false, false};
  Redactor r(PiiKind::Email, ctx);
  const auto got = replace_all(PiiKind::Email, ctx, {"a@x.io", "b@x.io", "a@x.io", "A@x.io"}, &r);
  EXPECT_EQ(got, (std::vector<std::string>{"[EMAIL_1]", "[EMAIL_2]", "[EMAIL_1]", "[EMAIL_3]"}));
  // occurrences counts every replacement (4). The findings hold one entry per distinct value (3),
  // numbered from 1 in first-seen order.
  EXPECT_EQ(r.occurrences(), 4u);
  const auto findings = collect_findings(std::move(r));
  ASSERT_EQ(findings.size(), 3u);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].index, i + 1);
    EXPECT_EQ(findings[i].kind, "EMAIL");
  }
  EXPECT_EQ(findings[2].original, "A@x.io");
  EXPECT_EQ(findings[2].replacement, "[EMAIL_3]");
}

// Many distinct values, each seen again after all of them, in lists of
// sizes around the points where the store of values grows: every repeat
// gets its first number back, and the findings come out once each, by
// number, whether collected into a list of their own or appended.
TEST(ReplacementFor, LargeListsKeepNumbersAndOrderAcrossGrowth) {
  const Allowlist none;
  const DetectionContext ctx{none, false, false};
  for (const std::size_t n : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{512}, std::size_t{513},
                              std::size_t{1025}, std::size_t{3000}}) {
    SCOPED_TRACE(n);
    std::vector<std::string> values;
    // Values stay distinct for any n up to 65536; for example, i = 300 gives 10.0.1.44.
    for (std::size_t i = 0; i < n; ++i) values.push_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    Redactor collected(PiiKind::Ip, ctx);
    Redactor appended(PiiKind::Ip, ctx);
    // Both Redactors get identical input, so their findings can be compared after one is collected
    // and the other appended.
    for (Redactor* r : {&collected, &appended}) {
      for (const std::string& v : values) (void)replacement_for(*r, v);
      // Repeats run from last to first, so each earlier value is looked up after every later one
      // was added. Value i keeps token i + 1; for example, values[0] stays [IP_1].
      for (std::size_t i = n; i-- > 0;) EXPECT_EQ(replacement_for(*r, values[i]), "[IP_" + std::to_string(i + 1) + "]");
      // Each value was replaced twice but counts once as a distinct value.
      EXPECT_EQ(r->occurrences(), 2 * n);
      EXPECT_EQ(r->distinct_values(), n);
    }
    const auto list = collect_findings(std::move(collected));
    // The list starts with one EMAIL finding, to show that append_findings adds after what the
    // list already holds.
    std::vector<PiiFinding> after_one{PiiFinding{"EMAIL", 1, "a@x.io", "[EMAIL_1]"}};
    append_findings(std::move(appended), after_one);
    ASSERT_EQ(list.size(), n);
    ASSERT_EQ(after_one.size(), n + 1);
    EXPECT_EQ(after_one.front().original, "a@x.io");
    for (std::size_t i = 0; i < n; ++i) {
      // The same checks run on both lists at each position; after_one is offset by one because of
      // its leading EMAIL entry.
      for (const PiiFinding* f : std::array<const PiiFinding*, 2>{&list[i], &after_one[i + 1]}) {
        EXPECT_EQ(f->index, i + 1);
        EXPECT_EQ(f->kind, "IP");
        EXPECT_EQ(f->original, values[i]);
        EXPECT_EQ(f->replacement, "[IP_" + std::to_string(i + 1) + "]");
      }
    }
  }
}

TEST(ReplacementFor, PartialMasks) {
  const Allowlist none;
  struct Case {
    const char* name;
    PiiKind kind;
    bool pseudonymize;
    const char* value;
    const char* want;
  };
  // Masks apply to cards, SSNs and financial accounts. Every digit except the last four becomes
  // '*' (or 'X' for an SSN), and separators stay. A value with only four digits, such as 12-34,
  // gets the token instead. Masking is used even when pseudonyms are on.
  const Case cases[] = {
      {"card in groups", PiiKind::Card, false, "4111 1111 1111 1111", "**** **** **** 1111"},
      {"card with dashes", PiiKind::Card, false, "4111-1111-1111-1111", "****-****-****-1111"},
      {"ssn keeps its dashes", PiiKind::Ssn, false, "123-45-6789", "XXX-XX-6789"},
      {"account", PiiKind::FinAccount, false, "12345678", "****5678"},
      {"five digits", PiiKind::FinAccount, false, "1 2345", "* 2345"},
      {"four digits fall back to the token", PiiKind::Card, false, "12-34", "[CARD_1]"},
      {"no pseudonym for a short card", PiiKind::Card, true, "1234", "[CARD_1]"},
      {"other categories are not masked", PiiKind::Phone, false, "555-123-4567", "[PHONE_1]"},
      {"masking wins over pseudonyms", PiiKind::Card, true, "4111111111111111", "************1111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Partial masks are on for every case; whether pseudonyms are on depends on the case.
    const DetectionContext ctx{none, c.pseudonymize, true};
    // Each call builds a fresh Redactor, so token numbers start at 1 in every case.
    EXPECT_EQ(replace_all(c.kind, ctx, {c.value}).front(), c.want);
  }
}

TEST(ReplacementFor, SameMaskTwoFindings) {
  const Allowlist none;
  // Two different cards with the same last four produce the same mask, yet they stay two findings
  // indexed 1 and 2, because findings follow the original value and not its replacement.
  const DetectionContext ctx{none, false, true};
  Redactor r(PiiKind::Card, ctx);
  const auto got = replace_all(PiiKind::Card, ctx, {"4111 1111 1111 1111", "5500 0000 0000 1111"}, &r);
  EXPECT_EQ(got[0], got[1]);
  const auto findings = collect_findings(std::move(r));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[1].index, 2u);
}

// The last of count distinct values has generator index count - 1 and token number count. For Ip,
// 768 values end on the last address, and the 769th falls back to [IP_769]. For names, 1601 values
// reach index 1600, the first numbered name.
TEST(ReplacementFor, PseudonymsRunOutIntoNumberedTokens) {
  const Allowlist none;
  const DetectionContext ctx{none, true, false};
  struct Case {
    PiiKind kind;
    std::size_t count;  // distinct values replaced
    const char* last;   // replacement of the last one
  };
  const Case cases[] = {
      {PiiKind::Ip, 768, "203.0.113.255"},
      {PiiKind::Ip, 769, "[IP_769]"},
      {PiiKind::Phone, 100, "+1-555-0199"},
      {PiiKind::Phone, 101, "[PHONE_101]"},
      {PiiKind::Name, 1601, "Alex Abbott1600"},
      {PiiKind::Email, 1601, "alex.abbott1600@example.com"},
      {PiiKind::Ipv6, 2, "2001:db8::1"},
      {PiiKind::Ssn, 1, "[SSN_1]"},  // no pseudonym for this category
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(code_of(c.kind)) + " x" + std::to_string(c.count));
    std::vector<std::string> values;
    // The values only need to differ, because each expected replacement depends only on its
    // position among the distinct values.
    for (std::size_t i = 0; i < c.count; ++i) values.push_back("value " + std::to_string(i));
    EXPECT_EQ(replace_all(c.kind, ctx, values).back(), c.last);
  }
}

}  // namespace
}  // namespace pellorin
