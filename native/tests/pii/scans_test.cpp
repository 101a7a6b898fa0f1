// The four scans: plain, validated (with the IBAN prefix retry), labelled
// and names.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pii/pii_catalog.h"
#include "pii/redaction_scans.h"

namespace pellorin {
namespace {

// Holds what a test checks after a scan: the rewritten text, the number of replacements, and the
// original of each finding in first-seen order.
struct Scanned {
  std::string text;
  std::uint32_t count = 0;
  std::vector<std::string> originals;
};

Scanned collect(WorkingText& w, Redactor&& r) {
  // Braced initializers run left to right, so occurrences is read before collect_findings consumes
  // r below; the text is copied out of w.
  Scanned s{w.text, r.occurrences(), {}};
  for (const PiiFinding& f : collect_findings(std::move(r))) s.originals.push_back(f.original);
  return s;
}

// The context has neither pseudonyms nor partial masks, so results are numbered tokens; allow
// defaults to an empty allowlist.
Scanned run_plain(std::string text, const Regex& re, PiiKind kind, const Allowlist& allow = {}) {
  const DetectionContext ctx{allow, false, false};
  Redactor r(kind, ctx);
  WorkingText w{std::move(text), {}, std::nullopt, {}};
  // This uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
  // return void, and this helper returns Scanned.
  EXPECT_TRUE(redact_matches(w, re, r).has_value());
  return collect(w, std::move(r));
}

TEST(PlainScan, ReplacesEveryMatchButAllowlistedOnes) {
  const Allowlist allow = parse_allowlist({"keep@x.io"});
  const Scanned s = run_plain("a@x.io, keep@x.io, a@x.io and b@x.io", force_regex(PiiKind::Email), PiiKind::Email, allow);
  EXPECT_EQ(s.text, "[EMAIL_1], keep@x.io, [EMAIL_1] and [EMAIL_2]");
  EXPECT_EQ(s.count, 3u);
  EXPECT_EQ(s.originals, (std::vector<std::string>{"a@x.io", "b@x.io"}));
}

// A pattern that can match empty text must not replace empty matches. a* on baaac replaces only
// aaa, for one occurrence. x*, a lookahead and a word boundary leave the text unchanged, including
// around non-ASCII letters.
TEST(PlainScan, EmptyMatchesOfAUserPatternReplaceNothing) {
  const struct {
    const char* pattern;
    const char* text;
    const char* want;
    std::uint32_t count;
  } cases[] = {
      {"a*", "baaac", "b[CUSTOM_1]c", 1},
      {"x*", "abc", "abc", 0},
      {"(?=b)", "abc", "abc", 0},
      {"\\b", "\u00e9t\u00e9 x", "\u00e9t\u00e9 x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto re = Regex::compile(c.pattern, Regex::Limits::Bounded);
    ASSERT_TRUE(re.has_value());
    const Scanned s = run_plain(c.text, *re, PiiKind::Custom);
    EXPECT_EQ(s.text, c.want);
    EXPECT_EQ(s.count, c.count);
  }
}

TEST(ValidatedScan, OnlyValuesTheValidatorAccepts) {
  const Allowlist none;
  const DetectionContext ctx{none, false, false};
  WorkingText w{"cards 4111 1111 1111 1111 and 4111 1111 1111 1112", {}, std::nullopt, {}};
  Redactor r(PiiKind::Card, ctx);
  ASSERT_TRUE(redact_validated_matches(w, force_regex(PiiKind::Card), validate_luhn, r).has_value());
  // The first number passes Luhn and becomes [CARD_1]. The same number ending in 2 fails, stays in
  // clear and is not counted.
  EXPECT_EQ(w.text, "cards [CARD_1] and 4111 1111 1111 1112");
  EXPECT_EQ(r.occurrences(), 1u);
}

TEST(AlternationScans, TakeTheLongestBranchAtTheMatchStart) {
  // Leftmost-first alternation stops at the first branch that matches; the
  // scan goes on to the end of the longest branch so no tail stays in clear.
  const struct {
    PiiKind kind;
    const char* text;
    const char* want;
  } cases[] = {
      {PiiKind::Ipv6, "via 2001:db8::ff00:42:8329 now", "via [IPV6_1] now"},
      {PiiKind::Ipv6, "fe80::1ff:fe23:4567:890a, a1::b2:c3:d4:e5 and fe80::1", "[IPV6_1], [IPV6_2] and [IPV6_3]"},
      {PiiKind::Ipv6, "2001:db8:0:0:0:0:2:1", "[IPV6_1]"},
      {PiiKind::Phone, "call +91 98765 43210 today", "call [PHONE_1] today"},
      {PiiKind::Phone, "call (555) 123-4567 or 020 7946 0958", "call [PHONE_1] or [PHONE_2]"},
  };
  const Allowlist none;
  const DetectionContext ctx{none, false, false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WorkingText w{c.text, {}, std::nullopt, {}};
    Redactor redactor(c.kind, ctx);
    // IPv6 values go through the validated scan with validate_ipv6, and phones through the plain
    // scan; both get the scan_aids for their kind.
    auto r = c.kind == PiiKind::Ipv6
                 ? redact_validated_matches(w, force_regex(c.kind), validate_ipv6, redactor, scan_aids(c.kind))
                 : redact_matches(w, force_regex(c.kind), redactor, scan_aids(c.kind));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(w.text, c.want);
  }
}

TEST(AlternationScans, NoIpv6BranchReachesBeyondItsBound) {
  // Runs of hex groups as dumps and address lists have them: single and
  // double colons, upper case, over-long groups, a ":::", breaks, letters
  // beyond hex and non-ASCII characters (no bound is given across those).
  const std::string_view seps[] = {":", ":", ":", ":", "::", "::", ":::", " ", "\n", "g", "\u00e9", ":\u0663"};
  // A fixed seed and a linear congruential step make the text the same on every run, so a failure
  // can be replayed.
  std::uint64_t state = 0x1D2C3B4A;
  auto next = [&](std::size_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((state >> 33) % n);
  };
  std::size_t bounded = 0;
  for (int round = 0; round < 60; ++round) {
    std::string text;
    while (text.size() < 400) {
      const std::size_t digits = 1 + next(5);
      // Each group has one to five characters drawn from 22 hex digits in both cases, followed by
      // a separator from seps, where a single colon is the most frequent entry.
      for (std::size_t i = 0; i < digits; ++i) text.push_back("0123456789abcdefABCDEF"[next(22)]);
      text += seps[next(std::size(seps))];
    }
    const std::span<const Regex> branches = force_branch_regexes(PiiKind::Ipv6);
    for (std::size_t start = 0; start < text.size(); ++start) {
      // A byte of the form 10xxxxxx continues a UTF-8 character, so no match may start there.
      if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;  // inside a character
      for (std::size_t b = 0; b < branches.size(); ++b) {
        // The outer result must hold no error; the inner optional is empty when the branch finds
        // nothing.
        auto m = branches[b].search(text, start);
        ASSERT_TRUE(m.has_value());
        // Only a match that begins exactly at start is judged, since the reach is computed for
        // that start.
        if (!*m || (*m)->start() != start) continue;
        const std::optional<std::size_t> reach = ipv6_branch_reach(text, start, b);
        // Where no reach is given for this branch at this start, the match is not judged.
        if (!reach) continue;
        ++bounded;
        EXPECT_LE((*m)->end(), *reach) << "branch " << b << ": " << text.substr(start, (*m)->end() - start);
      }
    }
  }
  // This guards against a vacuous pass: more than 1000 matches must have been checked against a
  // reach.
  EXPECT_GT(bounded, 1000u);
}

TEST(IbanScan, ShorterPrefixWhenTheGreedyMatchFailsItsCheck) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"Pay DE89 3704 0044 0532 0130 00 BIC DEUTDEFF today", "Pay [IBAN_1] BIC DEUTDEFF today"},
      {"Pay DE89 3704 0044 0532 0130 00 EUR", "Pay [IBAN_1] EUR"},
      {"Pay DE89370400440532013000 EUR", "Pay [IBAN_1] EUR"},
      {"GB82 WEST 1234 5698 7654 32 GBP 100", "[IBAN_1] GBP 100"},
      {"NL91 ABNA 0417 1643 00", "[IBAN_1]"},
      {"DE89 3704 0044 0532 0130 01 EUR", "DE89 3704 0044 0532 0130 01 EUR"},  // no prefix validates
      {"DE89370400440532013000EUR", "DE89370400440532013000EUR"},  // no word boundary to stop at
  };
  const Allowlist none;
  const DetectionContext ctx{none, false, false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WorkingText w{c.text, {}, std::nullopt, {}};
    Redactor r(PiiKind::Iban, ctx);
    ASSERT_TRUE(redact_iban_matches(w, r).has_value());
    EXPECT_EQ(w.text, c.want);
  }
}

// The finding records the validated prefix without the trailing EUR. When exactly that prefix is
// allowlisted, the text stays as it is and no finding is made, even though the greedy match was
// longer.
TEST(IbanScan, PrefixFindingHoldsThePrefixAndAllowlistStillApplies) {
  const Allowlist allow = parse_allowlist({"DE89 3704 0044 0532 0130 00"});
  const Allowlist none;
  for (const Allowlist* list : {&none, &allow}) {
    const DetectionContext ctx{*list, false, false};
    WorkingText w{"DE89 3704 0044 0532 0130 00 EUR", {}, std::nullopt, {}};
    Redactor r(PiiKind::Iban, ctx);
    ASSERT_TRUE(redact_iban_matches(w, r).has_value());
    const auto findings = collect_findings(std::move(r));
    if (list == &none) {
      ASSERT_EQ(findings.size(), 1u);
      EXPECT_EQ(findings[0].original, "DE89 3704 0044 0532 0130 00");
    } else {
      EXPECT_EQ(w.text, "DE89 3704 0044 0532 0130 00 EUR");
      EXPECT_TRUE(findings.empty());
    }
  }
}

TEST(LabelledScan, ReplacesTheValueAndKeepsTheLabel) {
  const Allowlist allow = parse_allowlist({"99887766"});
  const DetectionContext ctx{allow, false, false};
  // Only the value after the label is replaced. When a validator is given, it judges the value:
  // has_digit rejects ABCDEFGH, so the whole match stays. With a null validator, the account is
  // replaced, but the allowlisted 99887766 still stays in clear.
  const struct {
    PiiKind kind;
    Validator validator;
    const char* text;
    const char* want;
  } cases[] = {
      {PiiKind::Mrn, has_digit, "MRN: 12345678.", "MRN: [MRN_1]."},
      {PiiKind::Mrn, has_digit, "MRN: ABCDEFGH.", "MRN: ABCDEFGH."},  // rejected: the whole match stays
      {PiiKind::FinAccount, nullptr, "Account #: 1234 5678 9012 due", "Account #: [FIN_ACCOUNT_1] due"},
      {PiiKind::FinAccount, nullptr, "acct 99887766 kept", "acct 99887766 kept"},
      {PiiKind::Docket, nullptr, "Case No. 1:21-cv-01234 filed", "Case No. [DOCKET_1] filed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WorkingText w{c.text, {}, std::nullopt, {}};
    Redactor r(c.kind, ctx);
    ASSERT_TRUE(redact_labeled_matches(w, force_regex(c.kind), c.validator, r).has_value());
    EXPECT_EQ(w.text, c.want);
  }
}

TEST(NamesScan, UsesOnlySoundSpans) {
  const Allowlist allow = parse_allowlist({"Bob Stone"});
  const DetectionContext ctx{allow, false, false};
  const std::string text = "Ann Lee met Bob Stone and \u00c6r\u00f8 Dahl, J, 42, \u00c9mile and Ann Lee.";
  // Each span is found by its text, starting at byte offset from. So span("Ann Lee", 10) finds the
  // second Ann Lee, and the score 0.9 is the same for every span.
  auto span = [&](std::string_view what, std::size_t from = 0) {
    const std::size_t at = text.find(what, from);
    return NerSpan{at, at + what.size(), 0.9f, 0};
  };
  const NerSpan ann = span("Ann Lee");
  const NerSpan emile = span("\u00c9mile");
  // These spans are dropped: the one overlapping an accepted span, the allowlisted one, the
  // one-letter J, the letterless 42, the one starting inside É, and the one running past the text.
  // Ann Lee, seen twice, shares [NAME_1], which with Ærø Dahl makes three occurrences.
  const std::vector<NerSpan> spans = {
      ann,
      {ann.start + 2, ann.end + 2, 0.9f, 0},  // overlaps the one before
      span("Bob Stone"),                      // allowlisted
      span("\u00c6r\u00f8 Dahl"),             // non-ASCII letters are letters
      span("J"),                              // one letter
      span("42"),                             // no letter
      {emile.start + 1, emile.end, 0.9f, 0},  // starts inside a character
      span("Ann Lee", 10),
      {text.size() - 1, text.size() + 5, 0.9f, 0},  // beyond the text
  };
  WorkingText w{text, {}, std::nullopt, {}};
  Redactor r(PiiKind::Name, ctx);
  redact_name_spans(w, spans, r);
  EXPECT_EQ(w.text, "[NAME_1] met Bob Stone and [NAME_2], J, 42, \u00c9mile and [NAME_1].");
  EXPECT_EQ(r.occurrences(), 3u);
}

// The cases fix edge cases of plausible_name. J. is accepted while J padded with spaces is not,
// and letters are judged by their Unicode properties rather than by ASCII.
TEST(NamesScan, PlausibleNames) {
  const std::pair<const char*, bool> cases[] = {
      {"Jo", true}, {" J ", false}, {"J.", true}, {"42", false}, {"--", false},
      {"\u00aa\u00aa", true},        // U+00AA is alphabetic and the first such character counted
      {"\u0661\u0662", false},       // Arabic-Indic digits are no letters
      {"\u4e2d\u6587", true},        // CJK ideographs are alphabetic
  };
  for (const auto& [value, want] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(plausible_name(value), want);
  }
}

}  // namespace
}  // namespace pellorin
