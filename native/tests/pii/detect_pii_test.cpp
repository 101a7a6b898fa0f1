// detect_pii as a whole: protection, run order, the custom rule, findings.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "pii/detect_pii.h"
#include "pellorin_common/user_pattern_search.h"
#include "pii/placeholder_protection.h"

namespace pellorin {
namespace {

CategoryFlags only(std::initializer_list<PiiKind> kinds) {
  CategoryFlags f;
  for (const PiiKind k : kinds) f.enabled[counter_index(k)] = true;
  return f;
}

Expected<DetectionResult> detect(std::string text, const CategoryFlags& flags,
                                 const std::vector<std::string>& allowlist = {},
                                 std::optional<std::string> custom = std::nullopt) {
  const Allowlist list = parse_allowlist(allowlist);
  const DetectionContext ctx{list, false, false};
  return detect_pii(std::move(text), flags, custom, ctx);
}

std::string codes(const DetectionResult& r) {
  std::string out;
  for (const PiiFinding& f : r.findings) out += f.kind + ":" + f.original + ";";
  return out;
}

TEST(Protection, AllowlistedTextIsHiddenFromEveryDetector) {
  const struct {
    const char* name;
    std::vector<std::string> allowlist;
    const char* text;
    const char* want;
  } cases[] = {
      {"exact value kept", {"bob@x.io"}, "mail bob@x.io or eve@x.io", "mail bob@x.io or [EMAIL_1]"},
      {"any letter case", {"BOB@X.IO"}, "mail Bob@X.io", "mail Bob@X.io"},
      {"inside longer words", {"ann"}, "Joanne ann@x.io", "Joanne ann@x.io"},
      {"a domain", {"@example.com"}, "a@example.com b@EXAMPLE.COM c@mail.example.com d@notexample.com",
       "a@example.com b@EXAMPLE.COM [EMAIL_1] [EMAIL_2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = detect(c.text, only({PiiKind::Email, PiiKind::Ssn}), c.allowlist);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, c.want);
  }
}

TEST(Protection, LongestEntriesFirst) {
  // "555-12-3456" is hidden whole before "555" can cut into it; in the
  // second number only "555" is hidden and the rest stays visible.
  auto r = detect("SSN 555-12-3456 or 555-12-3457", {}, {"555", "555-12-3456"}, "\\d{2}-\\d{4}");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "SSN 555-12-3456 or 555-[CUSTOM_1]");
}

TEST(Protection, ASwallowedPlaceholderDoesNotComeBack) {
  // The custom rule matches across the hidden "secret"; its finding shows
  // the placeholder and the hidden text is gone with the match.
  auto r = detect("code=secret42 and secret", {}, {"secret"}, "code=\\S+");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "[CUSTOM_1] and secret");
  ASSERT_EQ(r->findings.size(), 1u);
  EXPECT_EQ(r->findings[0].original, "code=\uE00042");
}

TEST(Protection, CapOf6400Occurrences) {
  // 7000 occurrences of "ab1": the first 6400 are hidden behind
  // placeholders, so the custom rule only sees the last 600.
  std::string text;
  for (int i = 0; i < 7000; ++i) text += "ab1 ";
  auto r = detect(text, {}, {"ab"}, "ab\\d");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->counters[counter_index(PiiKind::Custom)], 600u);
  EXPECT_EQ(r->text.substr(0, 8), "ab1 ab1 ");
  EXPECT_EQ(r->text.substr(6400 * 4, 11), "[CUSTOM_1] ");
}

TEST(Protection, PlaceholdersNeverClashWithPrivateUseCharactersOfTheText) {
  // The text already holds U+E000 and U+E001: placeholders skip them, and
  // restoring puts back only what was hidden.
  const std::string text = "\uE000 ab \uE001 ab";
  std::string w = text;
  const Placeholders p = protect_allowlisted(w, parse_allowlist({"ab"}));
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].placeholder, 0xE002u);
  EXPECT_EQ(p.records[1].placeholder, 0xE003u);
  restore_placeholders(w, p);
  EXPECT_EQ(w, text);
}

TEST(Protection, NestedPlaceholdersRestoreFully) {
  // An entry made of a placeholder character matches an earlier
  // placeholder; restoring still gives back the original text.
  std::string w = "abc";
  const Placeholders p = protect_allowlisted(w, parse_allowlist({"abc", "\uE000"}));
  ASSERT_EQ(p.records.size(), 2u);
  restore_placeholders(w, p);
  EXPECT_EQ(w, "abc");
}

TEST(RunOrder, NineDigitNumbersGoToTheFirstCategoryThatAcceptsThem) {
  // 123456782 passes the Israeli, Canadian, Australian and Dutch checks;
  // 507608741 only the Australian; 799642630 only the Dutch.
  const struct {
    const char* text;
    std::vector<PiiKind> on;
    const char* want;
  } cases[] = {
      {"123456782", {PiiKind::IlNationalId, PiiKind::CaSin, PiiKind::AuTfn, PiiKind::NlBsn}, "[IL_NATIONAL_ID_1]"},
      {"123456782", {PiiKind::CaSin, PiiKind::AuTfn, PiiKind::NlBsn}, "[CA_SIN_1]"},
      {"123456782", {PiiKind::AuTfn, PiiKind::NlBsn}, "[AU_TFN_1]"},
      {"123456782", {PiiKind::NlBsn}, "[NL_BSN_1]"},
      {"507608741", {PiiKind::IlNationalId, PiiKind::CaSin, PiiKind::AuTfn, PiiKind::NlBsn}, "[AU_TFN_1]"},
      {"799642630", {PiiKind::IlNationalId, PiiKind::CaSin, PiiKind::AuTfn, PiiKind::NlBsn}, "[NL_BSN_1]"},
      {"244272509", {PiiKind::IlNationalId, PiiKind::CaSin, PiiKind::AuTfn, PiiKind::NlBsn}, "244272509"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.on.size()));
    CategoryFlags f;
    for (const PiiKind k : c.on) f.enabled[counter_index(k)] = true;
    auto r = detect(c.text, f);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, c.want);
  }
}

TEST(RunOrder, LaterScansSeeEarlierTokensAndTheRestOfAnIbanMatch) {
  // The IBAN pattern swallows the DEA number; the IBAN is cut back to its
  // valid prefix and the DEA scan still finds the rest.
  auto r = detect("to DE89 3704 0044 0532 0130 00 AB1234563 now", only({PiiKind::Iban, PiiKind::Dea}));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "to [IBAN_1] [DEA_1] now");
  // A custom rule sees the built-in tokens; its finding's original is one.
  r = detect("mail a@x.io", only({PiiKind::Email}), {}, "\\[EMAIL_\\d+\\]");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "mail [CUSTOM_1]");
  EXPECT_EQ(codes(*r), "EMAIL:a@x.io;CUSTOM:[EMAIL_1];");
}

TEST(RunOrder, ACardAfterAShortNumberIsACardNotAPhoneNumber) {
  // The card pattern's leftmost match takes the number before the card as
  // well and fails the check; the card's own digits must still be a card,
  // not be left to the phone scan with their last group in clear.
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"Card 2 4012 8888 8888 1881 is the backup card.", "Card 2 [CARD_1] is the backup card."},
      {"No. 12 4012-8888-8888-1881", "No. 12 [CARD_1]"},
      {"Ref 123 5500 0000 0000 0004.", "Ref 123 [CARD_1]."},
      {"Card 2 4012 8888 8888 1881, again 4012 8888 8888 1881", "Card 2 [CARD_1], again [CARD_1]"},
      // The cell before it in a table row whose cells are joined by spaces.
      {"Lee 10000 3782 822463 10005 paid", "Lee 10000 [CARD_1] paid"},
      {"Lee 98765.25 5500 0000 0000 0004", "Lee 98765.25 [CARD_1]"},
      {"Lee +44 20 7946 0958 4111 1111 1111 1111", "Lee [PHONE_1] [CARD_1]"},
      {"Lee (212) 555-0143 5500 0000 0000 0004", "Lee [PHONE_1] [CARD_1]"},
      {"Lee 07700 900123 4012 8888 8888 1881", "Lee [PHONE_1] [CARD_1]"},
      {"Lee 020 7946 0018 3782 822463 10005", "Lee [PHONE_1] [CARD_1]"},
      {"Lee +49 30 901820 5105 1051 0510 5100", "Lee [PHONE_1] [CARD_1]"},
      {"Lee +33 1 42 68 53 00 5500 0000 0000 0004", "Lee [PHONE_1] [CARD_1]"},
      // An SSN before it, whose digits and the card's first group pass the
      // check together.
      {"Lee 219-09-9999 3782 822463 10005 x", "Lee [SSN_1] [CARD_1] x"},
      {"Card 4111-1111 1111-1111", "Card [CARD_1]"},
      // Not cards: the number after the short one fails the check, or a
      // row of four-digit figures, whose first group is no short number
      // (nullptr: no card, whatever else the scans make of it).
      {"Card 2 4012 8888 8888 1882", "Card 2 [PHONE_1] 1882"},
      {"Totals 1200 3400 5600 7800 9000 4012 8888 8888 1881", nullptr},
      {"Lee 10000 3782 822463 10006 paid", nullptr},
  };
  const CategoryFlags defaults = category_flags(0x1FFEFEFFu, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = detect(c.text, defaults);
    ASSERT_TRUE(r.has_value());
    if (c.want != nullptr) {
      EXPECT_EQ(r->text, c.want);
    } else {
      EXPECT_EQ(r->text.find("[CARD_"), std::string::npos) << r->text;
    }
  }
}

TEST(Findings, OrderedByRunOrderThenIndexWithCounts) {
  auto r = detect("555-12-3456 b@x.io 555-12-3456 a@x.io b@x.io AKIAIOSFODNN7EXAMPLE",
                  only({PiiKind::Ssn, PiiKind::Email, PiiKind::Secret}));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(codes(*r), "SECRET:AKIAIOSFODNN7EXAMPLE;EMAIL:b@x.io;EMAIL:a@x.io;SSN:555-12-3456;");
  EXPECT_EQ(r->counters[counter_index(PiiKind::Email)], 3u);
  EXPECT_EQ(r->counters[counter_index(PiiKind::Ssn)], 2u);
  EXPECT_EQ(r->counters[counter_index(PiiKind::Secret)], 1u);
}

TEST(CustomRule, ErrorsAndMatching) {
  EXPECT_EQ(detect("x", {}, {}, "(unclosed").error().kind, EngineErrorKind::InvalidPiiRegex);
  // Invalid even when nothing could match.
  EXPECT_EQ(detect("", {}, {}, "[z-a]").error().kind, EngineErrorKind::InvalidPiiRegex);
  // Case-sensitive unless the pattern asks otherwise.
  EXPECT_EQ(detect("Alpha alpha", {}, {}, "alpha")->text, "Alpha [CUSTOM_1]");
  EXPECT_EQ(detect("Alpha alpha", {}, {}, "(?i)alpha")->text, "[CUSTOM_1] [CUSTOM_2]");
}

TEST(CustomRule, CatastrophicPatternHitsTheLimitQuickly) {
  // "(a+)+$" against many a's and a final b backtracks exponentially; the
  // bounded search gives up and the whole call fails, with nothing partial.
  const std::string text = "ok@x.io " + std::string(64, 'a') + "b";
  auto r = detect(text, only({PiiKind::Email}), {}, "(a+)+$");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind, EngineErrorKind::InvalidPiiRegex);
}

TEST(CustomRule, TheWholeSearchHasOneBudget) {
  // Runs of twenty letters: no single start position comes near PCRE2's
  // limits, yet "(a+)+$" tries each of a megabyte's start positions, which
  // took minutes. The budget of the whole call ends it with the same error.
  std::string text;
  while (text.size() < (1u << 20)) text += std::string(20, 'a') + "!";
  auto r = detect(text, {}, {}, "(a+)+$");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind, EngineErrorKind::InvalidPiiRegex);
  EXPECT_NE(r.error().message.find(common::kUserPatternBudgetMessage), std::string::npos) << r.error().message;
}

TEST(CustomRule, BenignPatternsOnALargeTextStayWithinTheLimits) {
  // The limits bound the work of one search, and a search may run over
  // megabytes before its match: neither many matches nor one far away may
  // trip them.
  std::string many, far;
  while (many.size() < (4u << 20)) many += "order ABC-1234 shipped to the warehouse; ";
  while (far.size() < (4u << 20)) far += "order abc-1234 shipped to the warehouse; ";
  far += "ABC-1234";
  for (const std::string* text : {&many, &far}) {
    auto r = detect(*text, {}, {}, "[A-Z]{3}-\\d{4}|\\b(?:\\w+\\s+){2}warehouse\\b(?=;\\s*ABC)");
    ASSERT_TRUE(r.has_value()) << r.error().message;
    EXPECT_GT(r->counters[counter_index(PiiKind::Custom)], 0u);
  }
}

// Names come from the model; these tests hand in fixed spans.
std::vector<NerSpan> find_grace(std::string_view text) {
  std::vector<NerSpan> out;
  for (std::size_t at = text.find("Grace Hopper"); at != std::string_view::npos; at = text.find("Grace Hopper", at + 1))
    out.push_back({at, at + 12, 0.99f, 0});
  return out;
}

TEST(Names, RunAfterIbanAndBeforeTheNumbers) {
  const Allowlist none;
  const DetectionContext ctx{none, true, false};
  CategoryFlags f = only({PiiKind::Name, PiiKind::Email, PiiKind::Ip});
  auto r = run_detectors_with("Grace Hopper <grace@navy.mil> at 10.0.0.1; Grace Hopper again", f, ctx, find_grace);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "Alex Abbott <alex.abbott@example.com> at 192.0.2.0; Alex Abbott again");
  EXPECT_EQ(r->counters[counter_index(PiiKind::Name)], 2u);
  // With NAME off the spans are never asked for.
  f.enabled[counter_index(PiiKind::Name)] = false;
  r = run_detectors_with("Grace Hopper", f, ctx, find_grace);
  EXPECT_EQ(r->text, "Grace Hopper");
}

}  // namespace
}  // namespace pellorin
