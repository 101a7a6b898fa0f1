/*
 * Tests the rank-based BPE encoder and the pre-split pattern it runs with. A small rank table
 * covering all 256 bytes plus a few merges is written into rank-file form by a local base64
 * helper, then loaded with RankBpeEncoding::create. Its output is compared with a plain quadratic
 * merge on random and long pieces. Other tests feed malformed rank files, check how
 * with_exact_white_space rewrites \s and \S, and check PreSplitPattern's piece offsets, including
 * on a 12-million-space run.
 */
#include "tokens/rank_bpe_encoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tokens/pre_split_pattern.h"

namespace pellorin {
namespace {

// Standard base64 with "=" padding. Whole 3-byte groups are encoded first, then one or two
// leftover bytes. For example, "ab" gives v = 0x616200, which encodes to "YWI=". Writing the loop
// test as i + 2 < size avoids unsigned wrap-around when the input is shorter than 2 bytes.
std::string base64(std::string_view bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {a[v >> 18], a[(v >> 12) & 63], a[(v >> 6) & 63], a[v & 63]};
  }
  if (bytes.size() - i == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {a[v >> 18], a[(v >> 12) & 63], '=', '='};
  } else if (bytes.size() - i == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {a[v >> 18], a[(v >> 12) & 63], a[(v >> 6) & 63], '='};
  }
  return out;
}

// Every byte, plus a few merges. "xyz" ranks below "yz", which it can only
// be built from: the merge order is then not monotone in rank.
const std::map<std::string, std::uint32_t>& small_ranks() {
  static const auto ranks = [] {
    std::map<std::string, std::uint32_t> r;
    // Each byte's rank is its own value, so any piece can start as single-byte tokens. Merges take
    // ranks from 256 up.
    for (int b = 0; b < 256; ++b) r[std::string(1, static_cast<char>(b))] = static_cast<std::uint32_t>(b);
    const std::pair<const char*, std::uint32_t> merges[] = {
        {"ab", 256}, {"bc", 257}, {"xyz", 258}, {"abc", 259}, {"aa", 260}, {"aaaa", 261},
        {"yz", 262}, {"ca", 263}, {"aab", 264}, {"bcab", 265}, {"zz", 266}, {"zzzz", 267}};
    for (const auto& [t, rank] : merges) r[t] = rank;
    return r;
  }();
  return ranks;
}

std::string rank_file(const std::map<std::string, std::uint32_t>& ranks) {
  std::string f;
  // Writes one "base64 rank" line per token, in the map's byte order of the tokens rather than in
  // rank order.
  for (const auto& [t, rank] : ranks) f += base64(t) + " " + std::to_string(rank) + "\n";
  return f;
}

// The plain quadratic merge, written as simply as possible.
std::vector<std::uint32_t> reference_encode(const std::string& piece, const std::map<std::string, std::uint32_t>& r) {
  std::vector<std::string> parts;
  for (char c : piece) parts.emplace_back(1, c);
  while (true) {
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      auto it = r.find(parts[i] + parts[i + 1]);
      if (it != r.end() && it->second < best) {
        best = it->second;
        at = i;
      }
    }
    if (best == std::numeric_limits<std::uint32_t>::max()) break;
    parts[at] += parts[at + 1];
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  }
  std::vector<std::uint32_t> ids;
  // r.at cannot throw here: every part is either a single byte or a pair that was found in r
  // before it was merged.
  for (const auto& p : parts) ids.push_back(r.at(p));
  return ids;
}

TEST(RankBpeEncoding, MergesLikeThePlainAlgorithmOnShortAndLongPieces) {
  // The pattern "(?s).+" makes the whole input a single piece, so only the merge logic is
  // exercised.
  auto enc = RankBpeEncoding::create(rank_file(small_ranks()), "(?s).+");
  ASSERT_TRUE(enc.has_value()) << enc.error();
  std::mt19937 rng(12345);
  const std::string alphabet = "abcxyz";
  // Lengths on both sides of the switch from the flat scan to the queue.
  for (const std::size_t len : {1, 2, 3, 5, 17, 95, 96, 97, 98, 150, 400}) {
    for (int round = 0; round < 12; ++round) {
      std::string piece;
      // Odd rounds draw only from "abc", which makes the ab, bc, abc, ca and bcab merges compete.
      // Even rounds use all six letters, which also brings in xyz, yz and zz.
      for (std::size_t i = 0; i < len; ++i) piece += alphabet[rng() % (round % 2 ? 3 : alphabet.size())];
      std::vector<std::uint32_t> ids;
      ASSERT_TRUE(enc->encode(piece, ids).has_value());
      EXPECT_EQ(ids, reference_encode(piece, small_ranks())) << piece;
      // count must agree with the number of ids that encode gives.
      EXPECT_EQ(enc->count(piece).value(), ids.size());
    }
  }
  // These pieces are long runs: long chains of "aa" and "aaaa" merges, a run of "z" with odd
  // length 513, and 300 "y" with its only possible merge at the end.
  for (const std::string& piece : {std::string(700, 'a'), std::string(513, 'z'), "x" + std::string(300, 'y') + "z"}) {
    std::vector<std::uint32_t> ids;
    ASSERT_TRUE(enc->encode(piece, ids).has_value());
    EXPECT_EQ(ids, reference_encode(piece, small_ranks())) << piece.substr(0, 20);
  }
}

// Each row adds one bad line to a valid file, or removes the single byte "q". create must refuse a
// line with no rank, a rank that is not a number, bad base64, a token listed twice, a rank reused
// (256 is already "ab"), and any missing byte.
TEST(RankBpeEncoding, RefusesMalformedRankFiles) {
  const std::string good = rank_file(small_ranks());
  struct Row {
    const char* name;
    std::string file;
  };
  const Row rows[] = {
      {"no_rank", good + "YWJj\n"},
      {"rank_not_a_number", good + "YWJj x\n"},
      {"bad_base64", good + "Y*Jj 900\n"},
      {"duplicate_token", good + base64("ab") + " 901\n"},
      {"duplicate_rank", good + base64("qq") + " 256\n"},
      {"missing_byte", rank_file([] {
         auto r = small_ranks();
         r.erase(std::string(1, 'q'));
         return r;
       }())},
  };
  for (const Row& row : rows) EXPECT_FALSE(RankBpeEncoding::create(row.file, "(?s).+").has_value()) << row.name;
  // A pattern that does not compile also makes create fail.
  EXPECT_FALSE(RankBpeEncoding::create(good, "(unclosed").has_value());
  // The last valid line is followed by a line holding only a carriage return and then an empty
  // line; the file must still load.
  EXPECT_TRUE(RankBpeEncoding::create(good + "\r\n\n", "(?s).+").has_value());
}

TEST(WithExactWhiteSpace, SpellsOutTheClassWhereverItAppears) {
  // This white-space list leaves out U+180E, which is also why the pre-split test below skips that
  // character.
  const std::string ws = R"(\t-\r\x{20}\x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000})";
  struct Row {
    std::string in, out;
  };
  // \s becomes the explicit class and \S becomes its negation. Inside brackets the members are
  // inserted without extra brackets. An escaped backslash before "s", an escaped "]", a "]" at the
  // start of a class, and other escapes such as \p{N} are all handled correctly.
  const Row rows[] = {
      {R"(\s+)", "[" + ws + "]+"},
      {R"(\s+(?!\S))", "[" + ws + "]+(?![^" + ws + "])"},
      {R"([^\s\p{L}])", "[^" + ws + R"(\p{L}])"},
      {R"(\\s)", R"(\\s)"},          // an escaped backslash followed by "s"
      {R"([\]\s])", "[\\]" + ws + "]"},  // an escaped bracket does not end the class
      {R"([]\s])", "[]" + ws + "]"},     // nor does a leading one
      {R"(\p{N}{1,3})", R"(\p{N}{1,3})"},
  };
  for (const Row& row : rows) EXPECT_EQ(with_exact_white_space(row.in), row.out) << row.in;
}

// Offsets are byte [begin, end) ranges. "12" gives two pieces because \p{N} takes one digit at a
// time. "#" at byte 6 and the three bytes of U+180E at 7 to 9 match nothing, so the last piece
// jumps to 10..12.
TEST(PreSplitPattern, ReportsEveryMatchInOrder) {
  auto re = PreSplitPattern::compile(with_exact_white_space(R"(\p{L}+|\s+|\p{N})"));
  ASSERT_TRUE(re.has_value());
  std::vector<std::pair<std::size_t, std::size_t>> got;
  // "#" matches nothing and is skipped; U+180E is not white space.
  const std::string text = "ab  12#\xe1\xa0\x8e" "cd";
  ASSERT_TRUE(re->for_each_piece(text, [&](std::size_t b, std::size_t e) { got.emplace_back(b, e); }).has_value());
  const std::vector<std::pair<std::size_t, std::size_t>> want = {{0, 2}, {2, 4}, {4, 5}, {5, 6}, {10, 12}};
  EXPECT_EQ(got, want);
}

// A document of one long white-space run makes "\s*[\r\n]+" scan the run
// and give it back: linear work, but more steps than PCRE2's default match
// limit of ten million allows.
TEST(PreSplitPattern, LongWhiteSpaceRunsDoNotHitMatchLimits) {
  // In the alternation, "\s*[\r\n]+" finds no line break. Then "\s+(?!\S)" backs off one space
  // before "x", giving 0..11,999,999. The last space matches "\s+" and "x" matches "\S", which
  // gives the three pieces expected below.
  auto re = PreSplitPattern::compile(with_exact_white_space(R"(\s*[\r\n]+|\s+(?!\S)|\s+|\S)"));
  ASSERT_TRUE(re.has_value());
  const std::string text = std::string(12'000'000, ' ') + "x";
  std::vector<std::pair<std::size_t, std::size_t>> got;
  auto r = re->for_each_piece(text, [&](std::size_t b, std::size_t e) { got.emplace_back(b, e); });
  ASSERT_TRUE(r.has_value()) << r.error();
  const std::vector<std::pair<std::size_t, std::size_t>> want = {
      {0, 11'999'999}, {11'999'999, 12'000'000}, {12'000'000, 12'000'001}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace pellorin
