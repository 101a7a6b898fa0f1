// Window splitting with a fake token counter: one token per white-space
// separated word, or one per character, so limits are easy to reach.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "ner/ner_windows.h"

namespace pellorin {
namespace {

std::size_t count_words(std::string_view s) {
  std::size_t words = 0;
  bool in_word = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const bool space = utf8::is_white_space(utf8::next(s, pos));
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

std::size_t count_chars(std::string_view s) { return utf8::count_chars(utf8::trim(s)); }

std::vector<std::string> split(std::string_view text, const NerTokenCounter& count, std::size_t limit,
                               std::size_t max_windows = kNerMaxWindows) {
  std::vector<std::string> out;
  std::size_t previous_end = 0;
  for (const NerWindow& w : ner_split_windows(text, count, limit, max_windows)) {
    EXPECT_LE(previous_end, w.start) << "windows overlap or are out of order";
    EXPECT_LT(w.start, w.end);
    EXPECT_LE(w.end, text.size());
    previous_end = w.end;
    out.emplace_back(text.substr(w.start, w.end - w.start));
  }
  return out;
}

using Windows = std::vector<std::string>;

TEST(NerWindows, SegmentsPiecesAndWindows) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;  // in words
    Windows windows;
  };
  const Case cases[] = {
      {"a new segment starts after '! '", "Stop! Go", 1, {"Stop!", "Go"}},
      {"a decimal point ends nothing", "3.14 is pi", 3, {"3.14 is pi"}},
      {"an abbreviation is cut after its point", "Mr. A", 1, {"Mr.", "A"}},
      {"question mark and ellipsis", "Why? Wait\u2026 then", 1, {"Why?", "Wait\u2026", "then"}},
      {"tab, carriage return and form feed also follow a mark", "a.\tb!\rc?\fd", 1, {"a.", "b!", "c?", "d"}},
      {"a mark without white space after it ends nothing", "a.b c!d", 2, {"a.b c!d"}},
      {"a no-break space after a mark ends nothing", "a.\u00A0b", 2, {"a.\u00A0b"}},
      {"a line feed ends a segment and belongs to neither", "a\nb", 1, {"a", "b"}},
      {"segments are trimmed, blank ones dropped", "  a  \n \n\t b  ", 1, {"a", "b"}},
      {"segments join while they fit, with what lies between", "a b. c d.\ne f.", 4, {"a b. c d.", "e f."}},
      {"a window may hold exactly the limit", "a b. c d. e", 5, {"a b. c d. e"}},
      {"a long segment is cut at words", "a b c d e", 2, {"a b ", "c d ", "e"}},
      {"cut pieces still join with the next segment", "a b c. d", 2, {"a b ", "c. d"}},
      {"blank text", " \n\t ", 3, {}},
      {"empty text", "", 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text, count_words, c.limit), c.windows) << c.name;
}

TEST(NerWindows, AWordOverTheLimitIsAWindowOfItsOwn) {
  // Counted per character: "aaaaaa" is 6 tokens against a limit of 3.
  EXPECT_EQ(split("xy aaaaaa zz", count_chars, 3), (Windows{"xy ", "aaaaaa ", "zz"}));
}

TEST(NerWindows, PiecesWithoutTokensCountOne) {
  const auto nothing = [](std::string_view) -> std::size_t { return 0; };
  EXPECT_EQ(split("a\nb\nc\nd\ne", nothing, 2), (Windows{"a\nb", "c\nd", "e"}));
}

TEST(NerWindows, StopsAtTheWindowCapWithoutReadingFurther) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + "\n";
  std::vector<std::string> counted;
  const auto recording = [&](std::string_view s) {
    counted.emplace_back(s);
    return count_words(s);
  };
  EXPECT_EQ(split(text, recording, 1, 3), (Windows{"line0", "line1", "line2"}));
  // line3 had to be counted to know that line2's window was full; nothing
  // after it was looked at.
  EXPECT_EQ(counted.back(), "line3");
  EXPECT_TRUE(split(text, count_words, 1, 0).empty());
}

TEST(NerWindows, LongSegmentCountsEachWordOnce) {
  // A segment over the limit is counted whole once and then word by word;
  // the pieces' own counts come from their words.
  std::vector<std::string> counted;
  const auto recording = [&](std::string_view s) {
    counted.emplace_back(s);
    return count_words(s);
  };
  EXPECT_EQ(split("a b c d e", recording, 2), (Windows{"a b ", "c d ", "e"}));
  EXPECT_EQ(counted, (std::vector<std::string>{"a b c d e", "a", "b", "c", "d", "e"}));
}

}  // namespace
}  // namespace pellorin
