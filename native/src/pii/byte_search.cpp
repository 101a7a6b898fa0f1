/*
 * Finds the first byte position at or after `from` that fits a small pattern: a digit or high
 * byte, one of four bytes, a key marker, or a case-folded pair or triple. Each search runs the
 * widest loop it can over whole blocks, AVX2 when the processor reports it and then SSE2
 * sixteen-byte blocks. Each loop advances the shared index past what it scanned, and a
 * byte-by-byte loop ends the search over the rest. Block loops turn byte comparisons into a bit
 * mask whose lowest set bit is the first hit, and every search returns text.size() when nothing
 * matches.
 */
#include "pii/byte_search.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Allows AVX2 code to be compiled through per-function target attributes; whether it runs is
// decided by has_avx2 at run time.
#define PELLORIN_BYTE_SEARCH_AVX2 1
#endif

namespace pellorin::byte_search {

// Returns the first ASCII digit at or after `from` or, with `high`, also the first byte ≥ 0x80;
// returns text.size() when there is none, including when from is past the end.
std::size_t find_digit(std::string_view text, std::size_t from, bool high) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Example of the test below: ":" gives 10 and "/" wraps to 0xFF, so both are rejected, while
    // "7" gives 7 and passes.
    const __m128i d = _mm_sub_epi8(v, zero);
    const __m128i is_digit_v = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);  // (v - '0') <= 9, unsigned
    int mask = _mm_movemask_epi8(is_digit_v);
    // The movemask of the raw bytes collects their top bits, one for each byte ≥ 0x80.
    if (high) mask |= _mm_movemask_epi8(v);
    // The lowest set bit is the earliest match in the block.
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  // Finishes the fewer than sixteen bytes the block loop left, or the whole text when SSE2 is not
  // available.
  for (; i < n; ++i)
    if ((p[i] >= '0' && p[i] <= '9') || (high && p[i] >= 0x80)) return i;
  return n;
}

// The next of up to four bytes.
std::size_t find_any(std::string_view text, std::size_t from, std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::array<unsigned char, 4> want{};
  // Fewer than four wanted bytes are padded with bytes[0], and the repeated compare adds no new
  // match; bytes past the fourth are ignored.
  for (std::size_t k = 0; k < want.size(); ++k)
    want[k] = static_cast<unsigned char>(bytes[k < bytes.size() ? k : 0]);
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i w0 = _mm_set1_epi8(static_cast<char>(want[0]));
  const __m128i w1 = _mm_set1_epi8(static_cast<char>(want[1]));
  const __m128i w2 = _mm_set1_epi8(static_cast<char>(want[2]));
  const __m128i w3 = _mm_set1_epi8(static_cast<char>(want[3]));
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // There is one compare per wanted byte and the results are ORed, so a position hits when it
    // equals any of them.
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, w0), _mm_cmpeq_epi8(v, w1)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, w2), _mm_cmpeq_epi8(v, w3)));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i)
    if (p[i] == want[0] || p[i] == want[1] || p[i] == want[2] || p[i] == want[3]) return i;
  return n;
}

namespace {

#if defined(PELLORIN_BYTE_SEARCH_AVX2)
// Where the processor has AVX2 (checked once at run time; the build itself
// assumes only SSE2), the searches that look at every byte of a text take
// 32 bytes at a time.
bool has_avx2() noexcept {
  // The CPU check runs once, on the first call, through a function-local static.
  static const bool yes = __builtin_cpu_supports("avx2") != 0;
  return yes;
}

// find_key_marker's loop, 32 bytes at a time; advances `i` past the blocks
// it looked at and returns a hit or n.
__attribute__((target("avx2"))) std::size_t key_marker_blocks_avx2(const unsigned char* p, std::size_t n,
                                                                     std::size_t& i) noexcept {
  const __m256i dash = _mm256_set1_epi8('-'), underscore = _mm256_set1_epi8('_'), dot = _mm256_set1_epi8('.');
  const __m256i cap_a = _mm256_set1_epi8('A'), cap_g = _mm256_set1_epi8('G'), small_e = _mm256_set1_epi8('e');
  const __m256i cap_k = _mm256_set1_epi8('K'), cap_s = _mm256_set1_epi8('S'), cap_i = _mm256_set1_epi8('I');
  const __m256i small_a = _mm256_set1_epi8('a'), letters = _mm256_set1_epi8(25);
  // Each block also reads one byte before it and one after it, so it needs i ≥ 1 (ensured by
  // find_key_marker) and byte i + 32 to exist, hence i + 33 ≤ n.
  for (; i + 33 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
    const __m256i d = _mm256_sub_epi8(before, small_a);
    // lower_before marks positions whose previous byte is a through z, using the same unsigned-min
    // test as find_digit.
    const __m256i lower_before = _mm256_cmpeq_epi8(_mm256_min_epu8(d, letters), d);
    const __m256i joins =
        _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, dash), _mm256_cmpeq_epi8(v, underscore)), lower_before);
    const __m256i dots = _mm256_and_si256(_mm256_cmpeq_epi8(v, dot),
                                          _mm256_or_si256(_mm256_cmpeq_epi8(after, small_e), _mm256_cmpeq_epi8(before, cap_g)));
    const __m256i key_ids = _mm256_and_si256(
        _mm256_cmpeq_epi8(v, cap_a), _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(after, cap_k), _mm256_cmpeq_epi8(after, cap_s)),
                                                     _mm256_cmpeq_epi8(after, cap_i)));
    // The three marker tests of key_marker_at, ORed across the block.
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(joins, dots), key_ids)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return n;
}
#endif

// Scalar form of the block tests; bytes outside the text count as 0, which meets no neighbour
// condition.
bool key_marker_at(const unsigned char* p, std::size_t n, std::size_t i) noexcept {
  const unsigned char c = p[i];
  const unsigned char prev = i > 0 ? p[i - 1] : 0;
  const unsigned char next = i + 1 < n ? p[i + 1] : 0;
  switch (c) {
    case '-':
    case '_': return prev >= 'a' && prev <= 'z';
    // Example: in "x.e" the dot at index 1 hits because "e" follows it.
    case '.': return next == 'e' || prev == 'G';
    case 'A': return next == 'K' || next == 'S' || next == 'I';
    default: return false;
  }
}

}  // namespace

std::size_t find_key_marker(std::string_view text, std::size_t from) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = from;
  // Position 0 has no byte before it for the block loads, so it is tested alone and the blocks
  // start at 1.
  if (i == 0 && n > 0) {
    if (key_marker_at(p, n, 0)) return 0;
    i = 1;
  }
#if defined(PELLORIN_BYTE_SEARCH_AVX2)
  if (has_avx2()) {
    // When there is no hit, `i` has moved past the AVX2 blocks and the SSE2 loop continues from
    // there.
    const std::size_t hit = key_marker_blocks_avx2(p, n, i);
    if (hit < n) return hit;
  }
#endif
#if defined(__SSE2__)
  // Each block reads the byte before it and the byte after it too.
  const __m128i dash = _mm_set1_epi8('-'), underscore = _mm_set1_epi8('_'), dot = _mm_set1_epi8('.');
  const __m128i cap_a = _mm_set1_epi8('A'), cap_g = _mm_set1_epi8('G'), small_e = _mm_set1_epi8('e');
  const __m128i cap_k = _mm_set1_epi8('K'), cap_s = _mm_set1_epi8('S'), cap_i = _mm_set1_epi8('I');
  const __m128i small_a = _mm_set1_epi8('a'), letters = _mm_set1_epi8(25);
  // i + 17 ≤ n keeps the "after" load, which ends at byte i + 16, inside the text.
  for (; i + 17 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i d = _mm_sub_epi8(before, small_a);
    const __m128i lower_before = _mm_cmpeq_epi8(_mm_min_epu8(d, letters), d);  // (before - 'a') <= 25, unsigned
    const __m128i joins = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dash), _mm_cmpeq_epi8(v, underscore)), lower_before);
    const __m128i dots =
        _mm_and_si128(_mm_cmpeq_epi8(v, dot), _mm_or_si128(_mm_cmpeq_epi8(after, small_e), _mm_cmpeq_epi8(before, cap_g)));
    const __m128i key_ids = _mm_and_si128(
        _mm_cmpeq_epi8(v, cap_a),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(after, cap_k), _mm_cmpeq_epi8(after, cap_s)), _mm_cmpeq_epi8(after, cap_i)));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(joins, dots), key_ids));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  // Scalar tail; when from is past the end, no loop runs and n is returned.
  for (; i < n; ++i)
    if (key_marker_at(p, n, i)) return i;
  return n;
}


// The next of up to four two-letter pairs, each letter in either ASCII case.
std::size_t find_folded_pair(std::string_view text, std::size_t from, std::string_view pairs) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // Pairs are read two bytes at a time; an odd last byte is ignored.
  const std::size_t count = pairs.size() / 2;
  // Only the text is folded with 0x20, so the pair letters must be lower case to match; the block
  // loop folds the same way, so both paths agree.
  auto pair_at = [&](std::size_t i, std::size_t k) {
    return (p[i] | 0x20) == static_cast<unsigned char>(pairs[2 * k]) &&
           (p[i + 1] | 0x20) == static_cast<unsigned char>(pairs[2 * k + 1]);
  };
  std::size_t i = from;
#if defined(__SSE2__)
  __m128i first[4];
  __m128i second[4];
  for (std::size_t k = 0; k < 4; ++k) {
    // Missing pairs repeat pair 0, which changes nothing under OR.
    const std::size_t kk = k < count ? k : 0;
    first[k] = _mm_set1_epi8(pairs[2 * kk]);
    second[k] = _mm_set1_epi8(pairs[2 * kk + 1]);
  }
  const __m128i case_bit = _mm_set1_epi8(0x20);
  // v1 starts one byte later and ends at byte i + 16, hence i + 17 ≤ n.
  for (; i + 17 <= n; i += 16) {
    const __m128i v0 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), case_bit);
    const __m128i v1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), case_bit);
    __m128i hit = _mm_setzero_si128();
    for (std::size_t k = 0; k < 4; ++k)
      hit = _mm_or_si128(hit, _mm_and_si128(_mm_cmpeq_epi8(v0, first[k]), _mm_cmpeq_epi8(v1, second[k])));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  // i + 1 < n keeps the second byte read by pair_at inside the text.
  for (; i + 1 < n; ++i)
    for (std::size_t k = 0; k < count; ++k)
      if (pair_at(i, k)) return i;
  return n;
}

namespace {

// Folds only A through Z, unlike the block loops' plain OR with 0x20, which also moves bytes such
// as "[" onto "{"; this is what makes triple_at exact.
unsigned char fold_letter(unsigned char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; }

// True when triple k of `triples` starts at p[i] (exact check).
bool triple_at(const unsigned char* p, std::size_t i, std::string_view triples, std::size_t k) noexcept {
  const auto want = [&](std::size_t j) { return static_cast<unsigned char>(triples[3 * k + j]); };
  // A third pattern byte of 0x80 accepts any byte ≥ 0x80; otherwise all three bytes must equal the
  // pattern after folding. Every caller keeps p[i + 2] inside the text.
  const bool third = want(2) == 0x80 ? p[i + 2] >= 0x80 : fold_letter(p[i + 2]) == want(2);
  return fold_letter(p[i]) == want(0) && fold_letter(p[i + 1]) == want(1) && third;
}

#if defined(__SSE2__)
// The sixteen-byte loop for exactly Count triples: with the count fixed the
// compiler keeps every constant in a register (four triples' twelve
// constants plus the loaded bytes fill all sixteen); a loop over a run-time
// count spilled them and cost several times more per block. Advances `i`
// past the blocks it looked at; returns a hit or n.
template <std::size_t Count>
std::size_t folded_triple_blocks(const unsigned char* p, std::size_t n, std::size_t& i, std::string_view triples) noexcept {
  // A third byte 0x80 ("any non-ASCII byte") compares with 0, which no
  // folded byte equals, and takes the sign test through its all-ones mask.
  __m128i w0[Count];
  __m128i w1[Count];
  __m128i w2[Count];
  __m128i high_ok[Count];
  // The constants for each triple are built once per call, outside the block loop.
  for (std::size_t k = 0; k < Count; ++k) {
    const bool any_high = static_cast<unsigned char>(triples[3 * k + 2]) == 0x80;
    w0[k] = _mm_set1_epi8(triples[3 * k]);
    w1[k] = _mm_set1_epi8(triples[3 * k + 1]);
    w2[k] = _mm_set1_epi8(any_high ? '\0' : triples[3 * k + 2]);
    high_ok[k] = any_high ? _mm_set1_epi8(-1) : _mm_setzero_si128();
  }
  const __m128i case_bit = _mm_set1_epi8(0x20);
  const __m128i zero = _mm_setzero_si128();
  // The third load ends at byte i + 17, hence i + 18 ≤ n.
  for (; i + 18 <= n; i += 16) {
    // Setting bit 5 folds A-Z onto a-z; other bytes that land on a letter
    // this way are ruled out by the exact check after a hit.
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2));
    const __m128i v0 = _mm_or_si128(r0, case_bit);
    const __m128i v1 = _mm_or_si128(r1, case_bit);
    const __m128i v2 = _mm_or_si128(r2, case_bit);
    // A signed compare with zero marks raw third bytes 0x80 to 0xFF; it counts only for triples
    // whose third byte is 0x80.
    const __m128i high = _mm_cmplt_epi8(r2, zero);
    __m128i hit = _mm_setzero_si128();
#pragma GCC unroll 4
    for (std::size_t k = 0; k < Count; ++k) {
      const __m128i third = _mm_or_si128(_mm_cmpeq_epi8(v2, w2[k]), _mm_and_si128(high, high_ok[k]));
      hit = _mm_or_si128(hit, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v0, w0[k]), _mm_cmpeq_epi8(v1, w1[k])), third));
    }
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    // Each set bit is only a candidate and is checked against every triple. mask &= mask - 1
    // clears the lowest bit, so 0b1010 tries i + 1, then i + 3, then moves on to the next block.
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      for (std::size_t k = 0; k < Count; ++k)
        if (triple_at(p, at, triples, k)) return at;
      mask &= mask - 1;
    }
  }
  return n;
}
#endif

#if defined(PELLORIN_BYTE_SEARCH_AVX2)
// The same loop over 32 bytes at a time: about half the time of the label
// scans, which look at every byte of a text.
template <std::size_t Count>
__attribute__((target("avx2"))) std::size_t folded_triple_blocks_avx2(const unsigned char* p, std::size_t n,
                                                                        std::size_t& i, std::string_view triples) noexcept {
  __m256i w0[Count];
  __m256i w1[Count];
  __m256i w2[Count];
  __m256i high_ok[Count];
  for (std::size_t k = 0; k < Count; ++k) {
    const bool any_high = static_cast<unsigned char>(triples[3 * k + 2]) == 0x80;
    w0[k] = _mm256_set1_epi8(triples[3 * k]);
    w1[k] = _mm256_set1_epi8(triples[3 * k + 1]);
    w2[k] = _mm256_set1_epi8(any_high ? '\0' : triples[3 * k + 2]);
    high_ok[k] = any_high ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
  }
  const __m256i case_bit = _mm256_set1_epi8(0x20);
  const __m256i zero = _mm256_setzero_si256();
  // The same bounds as the SSE2 loop, for 32-byte blocks: the third load ends at byte i + 33.
  for (; i + 34 <= n; i += 32) {
    const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
    const __m256i r2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 2));
    const __m256i v0 = _mm256_or_si256(r0, case_bit);
    const __m256i v1 = _mm256_or_si256(r1, case_bit);
    const __m256i v2 = _mm256_or_si256(r2, case_bit);
    // zero > r2 as signed bytes is the same high-byte test as _mm_cmplt_epi8 in the SSE2 loop.
    const __m256i high = _mm256_cmpgt_epi8(zero, r2);
    __m256i hit = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (std::size_t k = 0; k < Count; ++k) {
      const __m256i third = _mm256_or_si256(_mm256_cmpeq_epi8(v2, w2[k]), _mm256_and_si256(high, high_ok[k]));
      hit = _mm256_or_si256(
          hit, _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(v0, w0[k]), _mm256_cmpeq_epi8(v1, w1[k])), third));
    }
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit));
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      for (std::size_t k = 0; k < Count; ++k)
        if (triple_at(p, at, triples, k)) return at;
      mask &= mask - 1;
    }
  }
  return n;
}
#endif

}  // namespace

std::size_t find_folded_triple(std::string_view text, std::size_t from, std::string_view triples) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const std::size_t count = triples.size() / 3;
  // With no triples there is nothing to find, and returning early also keeps triples[0] from being
  // read.
  if (count == 0) return n;
  std::size_t i = from;
#if defined(PELLORIN_BYTE_SEARCH_AVX2)
  if (has_avx2()) {
    std::size_t hit = n;
    // A count of 1, 2 or 3 uses its own instantiation; any other count uses the four-triple one.
    switch (count) {
      case 1: hit = folded_triple_blocks_avx2<1>(p, n, i, triples); break;
      case 2: hit = folded_triple_blocks_avx2<2>(p, n, i, triples); break;
      case 3: hit = folded_triple_blocks_avx2<3>(p, n, i, triples); break;
      default: hit = folded_triple_blocks_avx2<4>(p, n, i, triples); break;
    }
    if (hit < n) return hit;
  }
#endif
#if defined(__SSE2__)
  // Continues from the `i` left by the AVX2 loop, which stops fewer than 34 bytes from the end.
  std::size_t hit = n;
  switch (count) {
    case 1: hit = folded_triple_blocks<1>(p, n, i, triples); break;
    case 2: hit = folded_triple_blocks<2>(p, n, i, triples); break;
    case 3: hit = folded_triple_blocks<3>(p, n, i, triples); break;
    default: hit = folded_triple_blocks<4>(p, n, i, triples); break;
  }
  if (hit < n) return hit;
#endif
  // i + 2 < n keeps the third byte read by triple_at inside the text.
  for (; i + 2 < n; ++i)
    for (std::size_t k = 0; k < count; ++k)
      if (triple_at(p, i, triples, k)) return i;
  return n;
}

}  // namespace pellorin::byte_search
