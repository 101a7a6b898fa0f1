// Phone numbers and the numbers around them: a phone number never starts
// or ends inside a larger number, bare digit groups never reach across a
// line break or TAB, and a number with its country or area code, or with
// its trunk 0, may still wrap in prose.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pellorin_common/pii_categories.h"
#include "pii/detect_pii.h"
#include "pii/pii_catalog.h"
#include "pii/redaction_scans.h"
#include "number_boundary_cases.h"
#include "same_detection.h"

namespace pellorin {
namespace {

std::vector<NerSpan> no_names(std::string_view) { return {}; }

// The scans as they run (region filters, blocks of `block_bytes` on four
// threads when given) against the reference: the whole text, every
// position tried.
Expected<DetectionResult> detect_default(const std::string& text, std::size_t block_bytes = 0) {
  const Allowlist list;
  const DetectionContext ctx{list, false, false};
  const CategoryFlags flags = category_flags(common::kDefaultPiiMask, false);
  auto fast = run_detectors_with(text, flags, ctx, no_names, {true, block_bytes, 4});
  auto slow = run_detectors_with(text, flags, ctx, no_names, {false, 0, 1});
  EXPECT_TRUE(fast.has_value());
  EXPECT_TRUE(slow.has_value());
  if (fast && slow) expect_same_detection(*fast, *slow);
  return fast;
}

std::string findings_of(const DetectionResult& r) {
  std::string out;
  for (const PiiFinding& f : r.findings) out += f.kind + ":" + f.original + ";";
  return out;
}

// Each case whole, and cut at every place a block may end (blocks of one
// byte end at every such place): a block's edge never changes a finding.
TEST(NumberBoundaries, PhoneNumbersNeverTakePartsOfOtherNumbers) {
  for (const NumberBoundaryCase& c : kNumberBoundaryCases) {
    for (const std::size_t block_bytes : {std::size_t{0}, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.name) + " block " + std::to_string(block_bytes));
      auto r = detect_default(c.text, block_bytes);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->text, c.want) << findings_of(*r);
    }
  }
}

// The three SSNs of a payroll sheet printed to PDF, where each row's SSN
// cell is followed by the salary cell on the next line.
TEST(NumberBoundaries, PayrollRowsKeepEverySsnWhole) {
  auto r = detect_default("Name SSN Salary\nAda Byrne 078-05-1120\n61000.5\nBo Chen 219-09-9999\n72500.25\n"
                          "Cy Dunn 457-55-5462\n58000\n");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(findings_of(*r), "SSN:078-05-1120;SSN:219-09-9999;SSN:457-55-5462;");
  EXPECT_EQ(r->text,
            "Name SSN Salary\nAda Byrne [SSN_1]\n61000.5\nBo Chen [SSN_2]\n72500.25\nCy Dunn [SSN_3]\n58000\n");
}

// Every scanned branch is its stored branch with guards: where a scanned
// branch matches, the stored one matches the same text at the same place.
TEST(NumberBoundaries, ScannedPhoneMatchesAreStoredPhoneMatches) {
  const common::PiiCategory* phone = common::find_category("PHONE");
  ASSERT_NE(phone, nullptr);
  ASSERT_EQ(phone->scan_branches.size(), phone->branches.size());
  std::vector<Regex> stored, scanned;
  for (std::size_t i = 0; i < phone->branches.size(); ++i) {
    stored.push_back(*Regex::compile("(?x)\\G(?:" + std::string(phone->branches[i]) + ")"));
    scanned.push_back(*Regex::compile("(?x)\\G(?:" + common::scan_branch(*phone, i) + ")"));
  }
  std::mt19937 rng(36);
  const std::string alphabet = "0123456789 .-\n\t,+()";
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int length = 8 + static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[rng() % (i % 3 == 0 ? alphabet.size() : 10)];
    for (std::size_t start = 0; start < text.size(); ++start) {
      for (std::size_t b = 0; b < stored.size(); ++b) {
        auto s = scanned[b].search(text, start);
        ASSERT_TRUE(s.has_value());
        if (!*s || (*s)->start() != start) continue;
        auto o = stored[b].search(text, start);
        ASSERT_TRUE(o.has_value());
        ASSERT_TRUE(*o && (*o)->start() == start) << "branch " << b + 1 << " at " << start << " of \"" << text << "\"";
      }
    }
  }
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : text) {
    if (c == ',' || c == '\n' || c == '"' || c == ' ') {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

// No figure of a ledger becomes a phone number and every word of it is
// still there.
TEST(NumberBoundaries, ALedgerKeepsEveryWord) {
  const std::string text = ledger_csv(2000);
  auto r = detect_default(text, 4096);  // blocks of 4 KiB, cut at commas too
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->counters[counter_index(PiiKind::Phone)], 0u) << findings_of(*r).substr(0, 400);
  EXPECT_TRUE(r->text == text) << findings_of(*r).substr(0, 400);
  EXPECT_EQ(words_of(r->text), words_of(text));
}

}  // namespace
}  // namespace pellorin
