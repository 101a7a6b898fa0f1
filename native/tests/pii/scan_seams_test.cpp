// Line breaks as block edges: which a scan may take, and whole detections
// of lines of figures cut at them against the whole-text reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pii/detect_pii.h"
#include "pii/pii_catalog.h"
#include "pii/scan_seams.h"
#include "same_detection.h"

namespace pellorin {
namespace {

TEST(ScanSeams, ABreakIsTakenOnlyWhereAValueMayRunOverIt) {
  // "|" marks the judged line break (written as "\n" in the window); the
  // windows are whole texts (no open edge).
  const struct {
    PiiKind kind;
    const char* text;
    bool may_join;
  } cases[] = {
      {PiiKind::Phone, "call +44 20|7946 0958 now", true},
      {PiiKind::Phone, "(020)|7946 0958", true},
      {PiiKind::Phone, "2024-10-15  61200.82  42|2024-10-16  7.5", false},  // row ends, row starts
      {PiiKind::NhsNumber, "943 476|5919", true},
      {PiiKind::IlNationalId, "12-771|041-555-9", true},
      {PiiKind::IlNationalId, "12-7710|041-555-9", false},  // four digits before the break: no group of three
      {PiiKind::UkNino, "AB 12 34|56 C", true},
      {PiiKind::FrNir, "1 84 12 76|451 089 46", true},
      {PiiKind::Mrn, "MRN:|00123456", true},
      {PiiKind::Mrn, "total 42|MRN 00123456", false},  // the break follows a figure, never a label
      {PiiKind::FinAccount, "Account #|12345678", true},
      {PiiKind::Card, "card 4111 1111|1111 1111 end", true},
      {PiiKind::Card, "12-34|56", false},  // too few digits for a card
      {PiiKind::Iban, "GB82 WEST 1234|5698 7654 32", true},
      {PiiKind::Email, "mail maria.garcia@exam|ple.com", true},
      {PiiKind::Email, "0412-88-93107|5-771", false},  // no "@" near
      {PiiKind::Ssn, "078-05|1120", false},            // its gaps are dashes only
      {PiiKind::Ipv6, "2001:db8:|ff00::42", false},
      {PiiKind::Ip, "10.0.0|.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(code_of(c.kind)) + ": " + c.text);
    std::string window = c.text;
    const std::size_t nl = window.find('|');
    window[nl] = '\n';
    std::string error;
    EXPECT_EQ(seam_may_join(c.kind, window, nl, false, false, error), c.may_join);
    EXPECT_TRUE(error.empty());
  }
}

TEST(ScanSeams, AWindowCutShortCannotBeJudgedSafe) {
  // The same figures, but the text goes on beyond the window's edges
  // closer than a match may reach: no answer but "may join".
  const std::string window = "12\n34";
  std::string error;
  EXPECT_FALSE(seam_may_join(PiiKind::Phone, window, 2, false, false, error));
  EXPECT_TRUE(seam_may_join(PiiKind::Phone, window, 2, true, false, error));
  EXPECT_TRUE(seam_may_join(PiiKind::Phone, window, 2, false, true, error));
}

// Lines of figures with no character a block may end after otherwise
// (digits, spaces, dashes, dots, colons, hex), values among them, some
// of them wrapped onto the next line.
std::string figure_lines(std::size_t bytes, std::uint64_t seed) {
  std::uint64_t s = seed;
  auto next = [&](std::size_t n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((s >> 33) % n);
  };
  static const char* const kValues[] = {
      "+44 20 7946 0958", "+44 20\n7946 0958", "(555) 123-4567", "020 7946\n0958", "06 12 34\n56 78",
      "943 476 5919",     "943 476\n5919",     "078-05-1120",    "192.168.1.10",   "2001:db8::ff00:42:8329",
      "4111 1111 1111 1111", "4111 1111\n1111 1111", "GB82 WEST 1234 5698 7654 32", "GB82 WEST 1234\n5698 7654 32",
      "maria.garcia@example.com", "maria.garcia@exam\nple.com", "MRN 00123456", "MRN\n00123456", "AB 12 34 56 C",
      "123 456 782", "1 84 12 76 451 089 46", "Account 12345678", "10.0.0.1\n234 567 890",
  };
  std::string out;
  while (out.size() < bytes) {
    for (std::size_t f = 0, n = 3 + next(8); f < n; ++f) {
      switch (next(5)) {
        case 0:
          out += kValues[next(std::size(kValues))];
          break;
        case 1:  // hex groups
          for (std::size_t g = 0, m = 2 + next(9); g < m; ++g) {
            for (std::size_t k = 0, h = 1 + next(4); k < h; ++k) out.push_back("0123456789abcdef"[next(16)]);
            out += g + 1 < m ? (next(6) == 0 ? "::" : ":") : "";
          }
          break;
        default:  // digit groups joined by dashes, dots or spaces
          for (std::size_t g = 0, m = 1 + next(6); g < m; ++g) {
            for (std::size_t k = 0, d = 1 + next(6); k < d; ++k) out.push_back(static_cast<char>('0' + next(10)));
            if (g + 1 < m) out += "- ."[next(3)];
          }
          break;
      }
      out += next(4) == 0 ? "  " : " ";
    }
    out.back() = '\n';
  }
  return out;
}

std::vector<NerSpan> no_names(std::string_view) { return {}; }

TEST(ScanSeams, LinesOfFiguresCutAtLineBreaksFindWhatTheWholeTextFinds) {
  const std::string text = figure_lines(120 * 1024, 7);
  const Allowlist none;
  struct Case {
    std::uint32_t mask;
    bool pseudonymize;
    std::size_t block_bytes;
    unsigned threads;
  };
  // Small blocks, so the text has dozens of edges; pseudonyms and partial
  // masks put figures next to breaks that the text as it came did not have.
  const Case cases[] = {
      {0x1FFEFFFFu, false, 512, 1}, {0x1FFEFFFFu, true, 512, 4}, {0x1FFFFFFFu, false, 2048, 4},
      {0x1FFFFFFFu, true, 1024, 1}, {0x1FFEFFFFu, false, 4096, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask) + (c.pseudonymize ? " pseudonyms" : " tokens") + " block " +
                 std::to_string(c.block_bytes) + " threads " + std::to_string(c.threads));
    const CategoryFlags flags = category_flags(c.mask, false);
    const DetectionContext ctx{none, c.pseudonymize, flags.partial_mask};
    auto fast = run_detectors_with(text, flags, ctx, no_names, {true, c.block_bytes, c.threads});
    auto slow = run_detectors_with(text, flags, ctx, no_names, {false, 0, 1});
    ASSERT_TRUE(fast.has_value());
    ASSERT_TRUE(slow.has_value());
    expect_same_detection(*fast, *slow);
    EXPECT_GT(slow->findings.size(), 100u);  // not vacuous
  }
}

}  // namespace
}  // namespace pellorin
