// Reading order of one page: spacing inside a line, cutting lines, and the
// sort both rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pdf/pdf_page_layout.h"

namespace pellorin {
namespace {

constexpr char32_t kAlef = 0x05D0, kBet = 0x05D1;

PdfChar ch(char32_t cp, float left, float right, float top = 50, float bottom = 0) {
  return PdfChar{cp, left, right, top, bottom};
}

struct LineCase {
  const char* name;
  std::vector<PdfChar> chars;
  std::string text;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineAssembly : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAssembly, BuildsTheLineText) {
  std::vector<PdfChar> chars = GetParam().chars;
  std::vector<PdfLine> lines;
  pdf_line_assembly(chars, lines, 700);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, GetParam().text);
  EXPECT_EQ(lines[0].top, GetParam().chars.front().top);
  EXPECT_EQ(lines[0].page_height, 700);
  EXPECT_TRUE(chars.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineAssembly,
    ::testing::Values(
        // After a 5-point glyph the threshold is 2.5 points.
        LineCase{"GapOfThreeAfterFivePointGlyph", {ch('a', 0, 5), ch('b', 8, 13)}, "a b"},
        LineCase{"GapOfOnePointFourJoins", {ch('a', 0, 5), ch('b', 6.4f, 11.4f)}, "ab"},
        // Between two right-to-left letters it is 30% of the width, at
        // least 1.2 points; anywhere else half the width, at least 1.5.
        LineCase{"HebrewGapAfterFourPointGlyph", {ch(kAlef, 0, 4), ch(kBet, 5.3f, 9.3f)}, "\u05d0 \u05d1"},
        LineCase{"LatinSameGapJoins", {ch('x', 0, 4), ch('y', 5.3f, 9.3f)}, "xy"},
        LineCase{"HebrewAfterLatinTakesLatinRule", {ch('x', 0, 4), ch(kAlef, 5.3f, 9.3f)}, "x\u05d0"},
        LineCase{"NarrowGlyphBelowFloor", {ch('i', 0, 1), ch('j', 2.4f, 3.4f)}, "ij"},
        LineCase{"NarrowGlyphAboveFloor", {ch('i', 0, 1), ch('j', 2.6f, 3.6f)}, "i j"},
        LineCase{"NarrowHebrewBelowFloor", {ch(kAlef, 0, 1), ch(kBet, 2.1f, 3)}, "\u05d0\u05d1"},
        LineCase{"NarrowHebrewAboveFloor", {ch(kAlef, 0, 1), ch(kBet, 2.3f, 3)}, "\u05d0 \u05d1"},
        LineCase{"LeadingSpacesDropped", {ch(' ', 0, 2), ch(' ', 2, 4), ch('a', 4, 9)}, "a"},
        LineCase{"SpaceRunsCollapse", {ch('a', 0, 5), ch(' ', 5, 7), ch(' ', 7, 9), ch('b', 9, 14)}, "a b"},
        LineCase{"TrailingSpaceStays", {ch('a', 0, 5), ch(' ', 5, 7)}, "a "},
        LineCase{"OnlySpacesMakeAnEmptyLine", {ch(' ', 0, 2), ch(' ', 2, 4)}, ""},
        // A space already separates: the gap after it adds nothing.
        LineCase{"NoSecondSpaceAfterSpace", {ch('a', 0, 5), ch(' ', 5, 5.01f), ch('b', 20, 25)}, "a b"},
        LineCase{"ZeroWidthGlyphSkipsGapTest", {ch('a', 5, 5), ch('b', 20, 25)}, "ab"},
        // The given order holds: a character to the left adds no space.
        // A right-aligned number 2 points before the next cell's text, in
        // 12-point glyphs 14 points high: half the digit's width would
        // swallow the gap, an eighth of the height does not; between two
        // letters the same gap stays a kerning gap.
        LineCase{"DigitBeforeNextCell", {ch('5', 0, 6.3f, 50, 64), ch('S', 8.3f, 16, 50, 64)}, "5 S"},
        LineCase{"LetterBeforeNextCell", {ch('h', 0, 6.3f, 50, 64), ch('S', 8.3f, 16, 50, 64)}, "hS"},
        LineCase{"KeepsTheGivenOrder", {ch('b', 10, 15), ch('a', 0, 5)}, "ba"},
        LineCase{"NonAscii", {ch(0x00E9, 0, 5), ch(0x1F600, 5, 15)}, "\u00e9\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineAssembly, EmptyListAddsNoLine) {
  std::vector<PdfChar> chars;
  std::vector<PdfLine> lines;
  pdf_line_assembly(chars, lines, 100);
  EXPECT_TRUE(lines.empty());
}

struct PageCase {
  const char* name;
  float page_height;
  std::vector<PdfChar> chars;
  std::vector<std::string> lines;
  std::vector<float> tops;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageLines : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLines, CutsLinesByTop) {
  std::vector<PdfChar> chars = GetParam().chars;
  const std::vector<PdfLine> lines = pdf_page_lines(chars, GetParam().page_height);
  std::vector<std::string> texts;
  std::vector<float> tops;
  for (const PdfLine& l : lines) {
    texts.push_back(l.text);
    tops.push_back(l.top);
    EXPECT_EQ(l.page_height, GetParam().page_height);
  }
  EXPECT_EQ(texts, GetParam().lines);
  EXPECT_EQ(tops, GetParam().tops);
}

// "E=mc" with a "2" whose top is 3 points higher; 10-point glyphs about
// 9 points high.
std::vector<PdfChar> superscript() {
  return {ch('E', 0, 6, 50, 59), ch('=', 6, 11, 50, 59), ch('m', 11, 19, 50, 59), ch('c', 19, 24, 50, 59),
          ch('2', 24, 29, 47, 56)};
}

// Two lines of 10-point text 12 points apart.
std::vector<PdfChar> two_lines() {
  return {ch('a', 0, 5, 100, 109), ch('b', 5, 10, 100, 109), ch('c', 0, 5, 112, 121), ch('d', 5, 10, 112, 121)};
}

// An 18-point heading and, beside it, two lines of 10-point text 12
// points apart whose tops lie within the heading's tolerance.
std::vector<PdfChar> heading_beside_two_lines() {
  return {ch('T', 0, 12, 50, 80),      ch('a', 20, 25, 52, 62), ch('b', 25, 30, 52, 62),
          ch('c', 20, 25, 64, 74), ch('d', 25, 30, 64, 74)};
}

// One line whose middle word is set in a font with a lower ascent: its
// tops lie half a point lower.
std::vector<PdfChar> mixed_fonts() {
  return {ch('a', 0, 5, 50, 59), ch(' ', 5, 7, 50, 59), ch('B', 7, 12, 50.5f, 59), ch(' ', 12, 14, 50, 59),
          ch('c', 14, 19, 50, 59)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLines,
    ::testing::Values(
        // Tolerance 2 points: the superscript is a line of its own.
        PageCase{"SuperscriptOnShortPage", 100, superscript(), {"2", "E=mc"}, {47, 50}},
        // Tolerance 16 points, held to half a glyph's height: it joins,
        // in its place at the end.
        PageCase{"SuperscriptOnTallPage", 800, superscript(), {"E=mc2"}, {50}},
        // 2% of a letter-size page would take in the next line of text;
        // half a glyph's height does not.
        PageCase{"NextLineOfTextOnLetterPage", 792, two_lines(), {"ab", "cd"}, {100, 112}},
        // Read by left edge the two small lines would interleave ("acbd");
        // glyphs standing above one another part them.
        PageCase{"StackedLinesBesideAHeadingStayApart", 792, heading_beside_two_lines(), {"T ab", "cd"}, {50, 64}},
        PageCase{"WordInOtherFontKeepsItsPlace", 792, mixed_fonts(), {"a B c"}, {50}},
        // Without a known height the page's tolerance alone decides.
        PageCase{"UnknownHeightTakesPageTolerance", 792, {ch('a', 0, 5, 100), ch('b', 5, 10, 112)}, {"ab"}, {100}},
        // The line's reference is its first character: a slow drift does
        // not pull the next line in.
        PageCase{"ReferenceIsTheFirstCharacter",
                 100,
                 {ch('a', 0, 5, 10), ch('b', 5, 10, 11.5f), ch('c', 10, 15, 13), ch('d', 15, 20, 14.5f)},
                 {"ab", "cd"},
                 {10, 13}},
        PageCase{"ToleranceFloorWithinTwoPoints", 50, {ch('a', 0, 5, 10), ch('b', 5, 10, 11.9f)}, {"ab"}, {10}},
        PageCase{"ToleranceFloorBeyondTwoPoints", 50, {ch('a', 0, 5, 10), ch('b', 5, 10, 12.1f)}, {"a", "b"},
                 {10, 12.1f}},
        PageCase{"SortedBeforeGrouping",
                 100,
                 {ch('d', 5, 10, 30), ch('b', 5, 10, 10), ch('c', 0, 5, 30), ch('a', 0, 5, 10)},
                 {"ab", "cd"},
                 {10, 30}},
        PageCase{"BlankLineStaysAsEmptyLine", 100, {ch('a', 0, 5, 10), ch(' ', 0, 5, 30), ch('b', 0, 5, 50)},
                 {"a", "", "b"}, {10, 30, 50}},
        PageCase{"NoCharactersNoLines", 100, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sort against the standard library's stable sort on inputs with many
// ties (small integer positions), where both must agree exactly.
TEST(SortPdfChars, MatchesStableSortOnOrdinaryValues) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pos(0, 6);
  for (int round = 0; round < 50; ++round) {
    std::vector<PdfChar> chars;
    for (std::uint32_t i = 0; i < 40; ++i)
      chars.push_back(PdfChar{i, static_cast<float>(pos(rng)), 0, static_cast<float>(pos(rng))});
    std::vector<PdfChar> expected = chars;
    std::stable_sort(expected.begin(), expected.end(), [](const PdfChar& a, const PdfChar& b) {
      return a.top < b.top || (a.top == b.top && a.left < b.left);
    });
    sort_pdf_chars(chars);
    for (std::size_t i = 0; i < chars.size(); ++i) ASSERT_EQ(chars[i].code_point, expected[i].code_point);
  }
}

TEST(SortPdfChars, NotANumberLosesNothing) {
  const float nan = std::nanf("");
  std::vector<PdfChar> chars = {PdfChar{1, 5, 0, 1}, PdfChar{2, nan, 0, 1}, PdfChar{3, 1, 0, 1},
                                PdfChar{4, 0, 0, 0}, PdfChar{5, nan, 0, 0}};
  sort_pdf_chars(chars);
  std::vector<std::uint32_t> seen;
  for (const PdfChar& c : chars) seen.push_back(c.code_point);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  // The top key has no NaN, so it still orders the two groups.
  EXPECT_EQ(chars[0].top, 0);
  EXPECT_EQ(chars[1].top, 0);
}

}  // namespace
}  // namespace pellorin
