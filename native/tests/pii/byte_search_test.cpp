// The SIMD byte searches against plain loops: every search from every
// start over texts that put candidates at block edges and in the tail.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "pii/byte_search.h"

namespace pellorin {
namespace {

// Plain references, one byte at a time.
bool folded_is(unsigned char c, unsigned char want) {
  if (want == 0x80) return c >= 0x80;
  return (c >= 'A' && c <= 'Z' ? (c | 0x20) : c) == want;
}

std::size_t ref_triple(std::string_view t, std::size_t from, std::string_view triples) {
  for (std::size_t i = from; i + 2 < t.size(); ++i)
    for (std::size_t k = 0; k < triples.size() / 3; ++k)
      if (folded_is(t[i], triples[3 * k]) && folded_is(t[i + 1], triples[3 * k + 1]) &&
          folded_is(static_cast<unsigned char>(t[i + 2]), static_cast<unsigned char>(triples[3 * k + 2])))
        return i;
  return t.size();
}

std::size_t ref_pair(std::string_view t, std::size_t from, std::string_view pairs) {
  for (std::size_t i = from; i + 1 < t.size(); ++i)
    for (std::size_t k = 0; k < pairs.size() / 2; ++k)
      if (folded_is(t[i], pairs[2 * k]) && folded_is(t[i + 1], pairs[2 * k + 1])) return i;
  return t.size();
}

std::size_t ref_any(std::string_view t, std::size_t from, std::string_view bytes) {
  for (std::size_t i = from; i < t.size(); ++i)
    if (bytes.find(t[i]) != std::string_view::npos) return i;
  return t.size();
}

std::size_t ref_key_marker(std::string_view t, std::size_t from) {
  for (std::size_t i = from; i < t.size(); ++i) {
    const char before = i > 0 ? t[i - 1] : '\0';
    const char after = i + 1 < t.size() ? t[i + 1] : '\0';
    if ((t[i] == '-' || t[i] == '_') && before >= 'a' && before <= 'z') return i;
    if (t[i] == '.' && (after == 'e' || before == 'G')) return i;
    if (t[i] == 'A' && (after == 'K' || after == 'S' || after == 'I')) return i;
  }
  return t.size();
}

std::size_t ref_digit(std::string_view t, std::size_t from, bool high) {
  for (std::size_t i = from; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if ((c >= '0' && c <= '9') || (high && c >= 0x80)) return i;
  }
  return t.size();
}

// Sparse candidates in filler, so hits land at every offset of a block.
std::string sparse_text(std::uint64_t seed, std::size_t size) {
  static const char* const kPieces[] = {"Med", "mrN", "CAS", "ca\xc5\xbf", "doc", "Acc", "ac", "a", "7", "\xc3\xa9",
                                        "k-", "-", "x-", "pA", "@", "[", "{", "z_", "Z_", "`-", "{-", ".e", ".E",
                                        "G.", "g.", "AK", "AS", "AI", "Ak", "-_", "\xe1-"};
  std::string out;
  std::uint64_t r = seed;
  while (out.size() < size) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint64_t v = r >> 33;
    if (v % 5 == 0) {
      out += kPieces[(v / 5) % std::size(kPieces)];
    } else {
      out += static_cast<char>("qwvz ,.;"[(v / 5) % 8]);
    }
  }
  out.resize(size);
  return out;
}

TEST(ByteSearch, EqualsPlainLoopsFromEveryStart) {
  const std::string_view triple_sets[] = {"acc", "mrnmed", "cascaudoc", "cascaudocca\x80", "mrnmedchapat"};
  const std::string_view pair_sets[] = {"mr", "mrme", "cadoac", "mrmecapa"};
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    for (const std::size_t size : {0u, 1u, 2u, 15u, 17u, 18u, 33u, 34u, 35u, 51u, 66u, 200u}) {
      const std::string text = sparse_text(seed, size);
      SCOPED_TRACE("seed " + std::to_string(seed) + " size " + std::to_string(size));
      for (std::size_t from = 0; from <= text.size(); ++from) {
        for (const std::string_view t : triple_sets)
          ASSERT_EQ(byte_search::find_folded_triple(text, from, t), ref_triple(text, from, t)) << t << " from " << from;
        for (const std::string_view pr : pair_sets)
          ASSERT_EQ(byte_search::find_folded_pair(text, from, pr), ref_pair(text, from, pr)) << pr << " from " << from;
        ASSERT_EQ(byte_search::find_any(text, from, "-@7"), ref_any(text, from, "-@7")) << from;
        ASSERT_EQ(byte_search::find_key_marker(text, from), ref_key_marker(text, from)) << from;
        for (const bool high : {false, true})
          ASSERT_EQ(byte_search::find_digit(text, from, high), ref_digit(text, from, high)) << from;
      }
    }
  }
}

}  // namespace
}  // namespace pellorin
