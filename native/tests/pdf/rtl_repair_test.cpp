// The Hebrew repairs, case by case. Hebrew strings are written with
// escapes; the comment of each row spells the letters out.
#include <gtest/gtest.h>

#include <string>

#include "pdf/rtl_repair.h"

namespace pellorin {
namespace {

// Letters used below.
#define ALEF "\u05d0"
#define BET "\u05d1"
#define VAV "\u05d5"
#define LAMED "\u05dc"
#define SHIN "\u05e9"
#define AYIN "\u05e2"
#define FINAL_MEM "\u05dd"
#define FINAL_NUN "\u05df"
#define GERSHAYIM "\u05f4"
#define QAMATS "\u05b8"  // a point (class NSM)

// "shalom" and "olam" as stored in logical and in visual order.
#define SHALOM SHIN LAMED VAV FINAL_MEM
#define SHALOM_VISUAL FINAL_MEM VAV LAMED SHIN
#define OLAM AYIN VAV LAMED FINAL_MEM
#define OLAM_VISUAL FINAL_MEM LAMED VAV AYIN

struct LineCase {
  const char* name;
  std::string visual;
  std::string logical;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RtlLineToLogical : public ::testing::TestWithParam<LineCase> {};

TEST_P(RtlLineToLogical, ReordersOneVisualLine) {
  EXPECT_EQ(rtl_line_to_logical(GetParam().visual), GetParam().logical);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtlLineToLogical,
    ::testing::Values(
        LineCase{"HebrewWordMovesAfterAsciiWord", "abc " SHALOM_VISUAL, SHALOM " abc"},
        LineCase{"DateStaysWhole", "12/05/2024 " SHALOM_VISUAL, SHALOM " 12/05/2024"},
        LineCase{"PriceStaysWhole", "19.90 " SHALOM_VISUAL, SHALOM " 19.90"},
        LineCase{"AddressStaysWhole", "a.b@c.org " SHALOM_VISUAL, SHALOM " a.b@c.org"},
        // A trailing hyphen or colon is no part of the ASCII run: it moves
        // to the other side of the word.
        LineCase{"TrailingHyphenMoves", "abc- " SHALOM_VISUAL, SHALOM " -abc"},
        LineCase{"TrailingColonMoves", "abc: " SHALOM_VISUAL, SHALOM " :abc"},
        // One space joins two Hebrew words into one run; two spaces make
        // three runs. Either way the words come out in the same order.
        LineCase{"OneSpaceBetweenHebrewWords", OLAM_VISUAL " " SHALOM_VISUAL, SHALOM " " OLAM},
        LineCase{"TwoSpacesBetweenHebrewWords", OLAM_VISUAL "  " SHALOM_VISUAL, SHALOM "  " OLAM},
        // An abbreviation with a quotation mark or gershayim stays one run.
        LineCase{"QuotationMarkInAbbreviation", LAMED "\"" ALEF, ALEF "\"" LAMED},
        LineCase{"GershayimInAbbreviation", LAMED GERSHAYIM ALEF, ALEF GERSHAYIM LAMED},
        LineCase{"HyphenJoinsHebrew", ALEF "-" BET, BET "-" ALEF},
        // A point after a letter ends the run and stands alone.
        LineCase{"PointEndsTheRun", BET QAMATS ALEF, ALEF QAMATS BET},
        LineCase{"ParenthesesKeepTheirPlaces", "(" SHALOM_VISUAL ")", "(" SHALOM ")"},
        LineCase{"BracketsAndBracesMirror", "[" ALEF "]{" BET "}", "{" BET "}[" ALEF "]"},
        // Only ASCII is protected: an accented letter is reversed with its
        // neutral run.
        LineCase{"AccentedLatinIsNeutral", "\u00e9\u00e8 " ALEF, ALEF " \u00e8\u00e9"},
        LineCase{"NoRtlCharacterUnchanged", "plain (text) 12/05", "plain (text) 12/05"},
        LineCase{"EmptyLineUnchanged", "", ""},
        LineCase{"ArabicIsRightToLeftToo", "x \u0628\u062a", "\u062a\u0628 x"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReversedCase {
  const char* name;
  std::string text;
  bool default_answer;
  bool expected;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const ReversedCase& c, std::ostream* os) { *os << c.name; }

class HebrewTextReversed : public ::testing::TestWithParam<ReversedCase> {};

TEST_P(HebrewTextReversed, DecidesFromFinalLetters) {
  EXPECT_EQ(hebrew_text_reversed(GetParam().text, GetParam().default_answer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HebrewTextReversed,
    ::testing::Values(
        ReversedCase{"NoNonAsciiLettersGivesDefaultFalse", "plain ascii 123", false, false},
        ReversedCase{"NoNonAsciiLettersGivesDefaultTrue", "plain ascii 123", true, true},
        ReversedCase{"LogicalHebrewEndsWithFinal", SHALOM " " OLAM, true, false},
        ReversedCase{"VisualHebrewStartsWithFinal", SHALOM_VISUAL " " OLAM_VISUAL, false, true},
        // One word starting with a final letter outweighs any number ending
        // with one.
        ReversedCase{"ThatOneStartIsEnough", SHALOM " " OLAM " " SHALOM_VISUAL, false, true},
        // A one-letter word that is a final letter counts as both.
        ReversedCase{"LoneFinalLetter", FINAL_NUN, false, true},
        // ASCII characters are not looked at: "x" + final mem starts with
        // the final letter as far as the test sees.
        ReversedCase{"AsciiIgnoredInsideWord", "x" FINAL_MEM VAV, false, true},
        ReversedCase{"NoFinalLettersGivesDefault", ALEF BET " " BET ALEF, true, true},
        ReversedCase{"NonBreakingSpaceSplitsWords", SHALOM "\u00a0" FINAL_MEM ALEF, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Latin1ToHebrew, MapsTheIso8859_8LetterRangeOnly) {
  EXPECT_EQ(latin1_to_hebrew("\u00e0\u00fa"), ALEF "\u05ea");
  // The division sign sits inside the range and becomes qof like the rest.
  EXPECT_EQ(latin1_to_hebrew("\u00f7"), "\u05e7");
  EXPECT_EQ(latin1_to_hebrew("\u00df\u00fb\u00df"), "\u00df\u00fb\u00df");
  EXPECT_EQ(latin1_to_hebrew("ab \u00f9\u00ec\u00e5\u00ed!"), "ab " SHALOM "!");
}

struct LegacyCase {
  const char* name;
  std::string text;
  bool expected;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

class LegacyHebrewEncoded : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyHebrewEncoded, TellsLegacyHebrewFromAccentedLatin) {
  EXPECT_EQ(legacy_hebrew_encoded(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyHebrewEncoded,
    ::testing::Values(
        LegacyCase{"EightLettersNoAscii", "\u00f9\u00ec\u00e5\u00ed \u00f2\u00e5\u00ec\u00ed", true},
        LegacyCase{"SevenLettersAreTooFew", "\u00f9\u00ec\u00e5\u00ed \u00f2\u00e5\u00ec", false},
        // One ASCII letter per three range letters is still allowed; one
        // more tips it.
        LegacyCase{"ThreeToOneAllowed", "\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7\u00e8 abc", true},
        LegacyCase{"MoreAsciiIsLatin", "\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7\u00e8 abcd", false},
        LegacyCase{"FrenchWithAccents", "Tr\u00e8s \u00e9l\u00e9gant caf\u00e9 \u00e0 c\u00f4t\u00e9 de la for\u00eat",
                   false},
        LegacyCase{"RealHebrewPresent",
                   "\u00f9\u00ec\u00e5\u00ed \u00f2\u00e5\u00ec\u00ed " ALEF, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsNonAsciiAlphanumeric, UnicodeLettersAndNumbersButNoAscii) {
  EXPECT_FALSE(is_non_ascii_alphanumeric(U'a'));
  EXPECT_FALSE(is_non_ascii_alphanumeric(U'7'));
  EXPECT_TRUE(is_non_ascii_alphanumeric(U'\u05d0'));  // alef
  EXPECT_TRUE(is_non_ascii_alphanumeric(U'\u00e9'));
  EXPECT_TRUE(is_non_ascii_alphanumeric(U'\u0663'));  // Arabic-Indic three
  EXPECT_TRUE(is_non_ascii_alphanumeric(U'\u00bd'));  // vulgar fraction one half: numeric
  EXPECT_FALSE(is_non_ascii_alphanumeric(U'\u05be'));  // maqaf: punctuation
  EXPECT_FALSE(is_non_ascii_alphanumeric(U'\u00a0'));
}

}  // namespace
}  // namespace pellorin
