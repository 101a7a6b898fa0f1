/*
 * Table tests for PatternLibraryState, the pair of enabled and disabled bit sets kept as
 * preference text. They cover decoding the stored JSON, encoding it back, composing the sets over
 * a mask, and moving one bit between the sets. Decoding is all or nothing: any field or element of
 * the wrong kind yields empty sets, never the part that did parse. Each encode row is also decoded
 * again, to show that canonical text survives the round trip.
 */
#include "core/settings/pattern_library_state.h"

#include <gtest/gtest.h>

namespace pellorin {
namespace {

using Bits = std::set<std::uint32_t>;

TEST(PatternLibraryState, DecodesOnlyTheStoredShapeAndNeverAPartialState) {
  struct Row {
    const char* what;
    std::optional<QString> stored;
    Bits enabled;
    Bits disabled;
  };
  // An absent value, empty text, a null field and unknown keys all mean no overrides. Any element
  // that is not a non-negative integer fitting in 32 bits, including 2.0 or a string, voids the
  // whole state.
  const Row rows[] = {
      {"absent", std::nullopt, {}, {}},
      {"empty text", QString(), {}, {}},
      {"typical", R"({"enabled":[65536],"disabled":[32]})", {65536}, {32}},
      {"duplicates collapse", R"({"enabled":[1,1,4],"disabled":[]})", {1, 4}, {}},
      {"only disabled, null", R"({"disabled":null})", {}, {}},
      {"other keys ignored", R"({"version":3,"disabled":[2]})", {}, {2}},
      {"white space and key order", " { \"disabled\" : [ 8 ] , \"enabled\" : [ 16 ] } ", {16}, {8}},
      {"string element", R"({"enabled":[1,"2"],"disabled":[4]})", {}, {}},
      {"real element 2.0", R"({"enabled":[2.0],"disabled":[4]})", {}, {}},
      {"object element", R"({"enabled":[{}],"disabled":[]})", {}, {}},
      {"number instead of array", R"({"enabled":5,"disabled":[4]})", {}, {}},
      {"negative element", R"({"enabled":[-1],"disabled":[]})", {}, {}},
      {"beyond 32 bits", R"({"enabled":[4294967296],"disabled":[]})", {}, {}},
      {"top-level array", "[1,2]", {}, {}},
      {"not JSON", "enabled=1", {}, {}},
      {"truncated", R"({"enabled":[1)", {}, {}},
  };
  for (const Row& row : rows) {
    // The same decode call takes both the absent optional and every kind of text.
    const PatternLibraryState s = PatternLibraryState::decode(row.stored);
    EXPECT_EQ(s.enabled, row.enabled) << row.what;
    EXPECT_EQ(s.disabled, row.disabled) << row.what;
  }
}

TEST(PatternLibraryState, EncodesCompactlyWithEnabledFirstAndSortedArrays) {
  struct Row {
    PatternLibraryState state;
    const char* expected;
  };
  // Sets are written in ascending order with no spaces and enabled first; an empty state still
  // writes both arrays.
  const Row rows[] = {
      {{}, R"({"enabled":[],"disabled":[]})"},
      {{{65536}, {32}}, R"({"enabled":[65536],"disabled":[32]})"},
      {{{4, 1}, {}}, R"({"enabled":[1,4],"disabled":[]})"},
      {{{}, {268435456, 2, 512}}, R"({"enabled":[],"disabled":[2,512,268435456]})"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.state.encode(), QString::fromLatin1(row.expected));
    EXPECT_EQ(PatternLibraryState::decode(row.state.encode()), row.state) << row.expected;
  }
  // The stored 1, 1, 4 comes back as 1, 4.
  EXPECT_EQ(PatternLibraryState::decode(QStringLiteral(R"({"enabled":[1,1,4],"disabled":[]})")).encode(),
            QStringLiteral(R"({"enabled":[1,4],"disabled":[]})"));
}

TEST(PatternLibraryState, ComposesEnabledThenDisabledOverTheMask) {
  struct Row {
    const char* what;
    PatternLibraryState state;
    std::uint32_t mask;
    std::uint32_t expected;
  };
  // Enabled bits are or-ed in before disabled bits are cleared. For example, 0x1FFEFEFF with 65536
  // enabled becomes 0x1FFFFEFF, and a bit in both sets always ends cleared.
  const Row rows[] = {
      {"no overrides", {}, 0x1FFEFEFF, 0x1FFEFEFF},
      {"force on partial masking", {{65536}, {}}, 0x1FFEFEFF, 0x1FFFFEFF},
      {"force off ssn", {{}, {32}}, 0x1FFEFEFF, 0x1FFEFEDF},
      {"in both sets: cleared", {{32}, {32}}, 0x1FFEFEFF, 0x1FFEFEDF},
      {"in both sets, bit clear before", {{32}, {32}}, 0, 0},
      {"on over a developer mask", {{1 << 19}, {1}}, 155, (155 | (1u << 19)) & ~1u},
  };
  for (const Row& row : rows) EXPECT_EQ(row.state.composeMask(row.mask), row.expected) << row.what;
}

TEST(PatternLibraryState, WithOverrideMovesTheBitBetweenTheSets) {
  // withOverride returns a new state with the bit in the set chosen by the flag and removed from
  // the other one.
  const PatternLibraryState s{{32}, {64}};
  EXPECT_EQ(s.withOverride(32, false), (PatternLibraryState{{}, {32, 64}}));
  EXPECT_EQ(s.withOverride(64, true), (PatternLibraryState{{32, 64}, {}}));
  EXPECT_EQ(s, (PatternLibraryState{{32}, {64}}));  // the original is untouched
}

}  // namespace
}  // namespace pellorin
