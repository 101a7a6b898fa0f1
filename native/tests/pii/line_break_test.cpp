// Values that line breaks cut into pieces, as narrow table cells of a PDF
// deliver them: found whole, replaced once, and never made up from lines of
// ordinary text. The fast scans must agree with the reference on each.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pellorin_common/card_layout.h"
#include "pii/detect_pii.h"
#include "pii/line_break_values.h"
#include "same_detection.h"

namespace pellorin {
namespace {

std::vector<NerSpan> no_names(std::string_view) { return {}; }

DetectionResult detect(const std::string& text, const Allowlist& allow = {}, DetectorTuning tuning = {}) {
  const DetectionContext ctx{allow, false, false};
  const CategoryFlags flags = category_flags(0x1FFEFEFFu, false);
  auto fast = run_detectors_with(text, flags, ctx, no_names, tuning);
  auto slow = run_detectors_with(text, flags, ctx, no_names, {false, 0, 1});
  EXPECT_TRUE(fast.has_value());
  EXPECT_TRUE(slow.has_value());
  if (!fast || !slow) return {};
  expect_same_detection(*fast, *slow);
  return std::move(*fast);
}

struct Found {
  std::string kind, original;
  bool operator==(const Found&) const = default;
};

std::vector<Found> found(const DetectionResult& r) {
  std::vector<Found> out;
  for (const PiiFinding& f : r.findings) out.push_back({std::string(f.kind), f.original});
  return out;
}

TEST(LineBreakValues, FoundAcrossTheBreaks) {
  struct Case {
    const char* text;
    Found expected;
    const char* output;
  };
  const Case cases[] = {
      // IBAN: the check digits decide; the break stands for a group space.
      {"IBAN GB82 WEST 1234\n5698 7654 32", {"IBAN", "GB82 WEST 1234 5698 7654 32"}, "IBAN [IBAN_1]"},
      {"IBAN GB82 WEST \n1234 5698 \n7654 32\nCard", {"IBAN", "GB82 WEST 1234 5698 7654 32"}, "IBAN [IBAN_1]\nCard"},
      {"IBAN GB82 WEST 12\n34 5698 7654 32", {"IBAN", "GB82 WEST 12 34 5698 7654 32"}, "IBAN [IBAN_1]"},
      {"IBAN GB82 WEST 1234 5698\n7654 32 EUR", {"IBAN", "GB82 WEST 1234 5698 7654 32"}, "IBAN [IBAN_1]\n EUR"},
      {"DE89 3704\r\n  0044 0532 0130 00.", {"IBAN", "DE89 3704 0044 0532 0130 00"}, "[IBAN_1]."},
      // Cards: Luhn, a card's first digit and a card's grouping.
      {"Card 4111 1111 \n1111 1111", {"CARD", "4111 1111 1111 1111"}, "Card [CARD_1]"},
      {"Card 4111-1111-\n1111-1111 (Visa)", {"CARD", "4111-1111-1111-1111"}, "Card [CARD_1]\n (Visa)"},
      {"Card 41111111\n11111111", {"CARD", "41111111 11111111"}, "Card [CARD_1]"},
      {"Amex 3782 822463\n10005", {"CARD", "3782 822463 10005"}, "Amex [CARD_1]"},
      // Keys: the prefix ends a line.
      {"API key sk-live-\n4eC39HqLyjWD\narjtT1zdp7dc\nE-mail jane", {"SECRET", "sk-live-4eC39HqLyjWDarjtT1zdp7dc"},
       "API key [SECRET_1]\nE-mail jane"},
      {"token: ghp_abcdefghijklmnopqr\nstuvwxyz0123456789", {"SECRET", "ghp_abcdefghijklmnopqrstuvwxyz0123456789"},
       "token: [SECRET_1]"},
      // Addresses: the domain goes on on the next line; a label of the
      // next row that shares its line is not taken in.
      {"E-mail jane.doe@exam\nple.com\nBilling x", {"EMAIL", "jane.doe@example.com"}, "E-mail [EMAIL_1]\nBilling x"},
      {"Billing accounts.payabl\ne@northwind-\ntraders.co.uk\nKind regards,",
       {"EMAIL", "accounts.payable@northwind-traders.co.uk"}, "Billing [EMAIL_1]\nKind regards,"},
      {"write to jane.doe@\nexample.com today", {"EMAIL", "jane.doe@example.com"}, "write to [EMAIL_1]\n today"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DetectionResult r = detect(c.text);
    EXPECT_EQ(found(r), std::vector<Found>{c.expected});
    EXPECT_EQ(r.text, c.output);
  }
}

TEST(LineBreakValues, LeftAloneWhereNoValueCrossesABreak) {
  const char* const texts[] = {
      // Rows of figures: too many digits for one card, no card grouping,
      // no card's first digit, or a failing check.
      "Totals 2019 2020 2021\n2022 2023",
      "Revenue 4111 111\n11 1111 1111",
      "Ref 8111 1111 1111\n1111",
      "Card 4111 1111 1111\n1112",
      "Card 4111 1111 1111\n\n1111",  // a blank line between is no wrap
      // The cents of one row's amount and the figures of the next row.
      "Amount 12.4111\n1111 1111 1111",
      "Amount 4111 1111\n1111 1111.50",
      // An IBAN whose check digits fail across the break.
      "IBAN GB82 WEST 1234\n5698 7654 33",
      // Ordinary wrapped prose, hyphenated words, a key prefix alone.
      "the software is provided\nas is, without warranty of any kind, express\nor implied",
      "state-of-the-\nart risk-\nmanagement and sk-\nlearn",
      "see sk-\nabc for details",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const DetectionResult r = detect(text);
    for (const PiiFinding& f : r.findings) {
      EXPECT_TRUE(f.kind != "CARD" && f.kind != "IBAN" && f.kind != "SECRET" && f.kind != "EMAIL")
          << f.kind << " " << f.original;
    }
  }
}

TEST(LineBreakValues, AWholeValueOnOneLineWinsOverAJoinWithTheNext) {
  // Each first line holds a whole value; joining the next line would make
  // a longer one.
  const DetectionResult r = detect("mail jane@example.com\nfoo.bar\nkey sk-abcdefghijklmnopqrstuvwx\nyz0123 z");
  EXPECT_EQ(found(r), (std::vector<Found>{{"SECRET", "sk-abcdefghijklmnopqrstuvwx"}, {"EMAIL", "jane@example.com"}}));
}

TEST(LineBreakValues, OneFindingForTheSameValueWrappedOrNotAndTheAllowlistApplies) {
  const DetectionResult r = detect("GB82 WEST 1234 5698 7654 32 and GB82 WEST\n1234 5698 7654 32 x");
  EXPECT_EQ(found(r), (std::vector<Found>{{"IBAN", "GB82 WEST 1234 5698 7654 32"}}));
  EXPECT_EQ(r.counters[counter_index(PiiKind::Iban)], 2u);
  EXPECT_EQ(r.text, "[IBAN_1] and [IBAN_1]\n x");

  const Allowlist keep = parse_allowlist({"jane.doe@example.com"});
  const DetectionResult kept = detect("E-mail jane.doe@exam\nple.com\n", keep);
  EXPECT_TRUE(kept.findings.empty());
}

TEST(LineBreakValues, LargeTextsInBlocksFindWhatTheWholeTextFinds) {
  std::string text;
  for (int i = 0; i < 4000; ++i)
    text += "Row " + std::to_string(i) + ": IBAN GB82 WEST 1234\n5698 7654 32; mail a" + std::to_string(i) +
            "@exam\nple.com; card 4111 1111\n1111 1111, plain text\n";
  // Blocks of 16 KiB on four threads against the whole-text reference.
  const DetectionResult r = detect(text, {}, {true, 16 * 1024, 4});
  EXPECT_EQ(r.counters[counter_index(PiiKind::Iban)], 4000u);
  EXPECT_EQ(r.counters[counter_index(PiiKind::Email)], 4000u);
  EXPECT_EQ(r.counters[counter_index(PiiKind::Card)], 4000u);
}

// A chain ends after its fourth piece; the next one may begin with that
// piece again. Both chains hold a valid card, but the shared piece is the
// first's: the text is rebuilt once, in order, with nothing copied twice.
TEST(LineBreakValues, ChainsThatShareAPieceGiveItToTheFirstValue) {
  const DetectionResult r = detect("Card 4111\n1111\n1111\n5559\n5555 5555 5553");
  EXPECT_EQ(found(r), (std::vector<Found>{{"CARD", "4111 1111 1111 5559"}, {"PHONE", "5555 5555 5553"}}));
  EXPECT_EQ(r.text, "Card [CARD_1]\n[PHONE_1]");
}

TEST(CardLayout, GroupingsOfPrintedCards) {
  struct Case {
    const char* value;
    std::vector<std::size_t> joins;
    bool expected;
  };
  const Case cases[] = {
      {"4111 1111 1111 1111", {9}, true},
      {"4111111111111111", {}, true},
      {"41111111 11111111", {8}, true},   // one run, cut by the break
      {"4111 1111 1111 111", {4}, true},  // a shorter last group
      {"3782 822463 10005", {11}, true},  // 4-6-5
      {"411 1111 1111 1111", {3}, false},
      {"4111 11111 111 1111", {9}, false},
      {"41111111 11111111", {}, false},   // a real space between two runs of eight
      {"8111 1111 1111 1111", {9}, false},
      {"1111 1111 1111 1111", {9}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(common::card_layout(std::string_view(c.value), std::span<const std::size_t>(c.joins)), c.expected) << c.value;
}

}  // namespace
}  // namespace pellorin
