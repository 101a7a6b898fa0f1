// RegionFilter: finds the only stretches of a text where a catalogue
// pattern can match, so the regex engine runs there and not over the whole
// text.
//
//   if (const RegionFilter* f = region_filter(PiiKind::Ssn))
//     for_each_region_match(text, force_regex(PiiKind::Ssn), *f, on_match);
//
// Each filter rests on two facts about its pattern, checked against the
// pattern text by hand and by the tests (which compare every filtered scan
// with a plain scan over generated texts):
//   - every byte of every match is a `member` byte, so a match lies inside
//     one maximal run of member bytes (a region);
//   - every match holds a seed (a byte that `seed` finds and `verify`
//     accepts) and meets the region's counts (length, digits, ...) and,
//     where the filter has one, its `shape` (the digit groups it needs).
// A region without a verified seed, short of a count or of the wrong
// shape cannot hold a match and is skipped. Inside a region the pattern is searched exactly as
// over the whole text: the subject still begins at the text's start and
// ends one character past the region, so \b sees the real neighbours. The
// matches found are therefore exactly those of a whole-text scan.
//
// Non-ASCII bytes are members (and count as digits) wherever the pattern's
// \d, \s or (?i) could match a non-ASCII character; being generous there
// costs speed on non-English text, never a match.
//
// Thread safety: filters are constant tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/regex.h"
#include "pii/digit_clusters.h"
#include "pii/pii_kind.h"

namespace pellorin {

struct RegionFilter {
  enum class Seed : std::uint8_t {
    Byte,         // the byte `seed_byte`
    Digit,        // an ASCII digit
    DigitOrHigh,  // an ASCII digit or any byte >= 0x80
    AnyOf,        // any of the (at most four) bytes in `bytes`
    FoldedPair,   // any of the (at most four) letter pairs in `bytes` ("mrmech"), either ASCII case
    KeyMarker,    // byte_search::find_key_marker: a separator or "A" beside an access key's fixed text
  };

  std::array<bool, 256> member{};
  Seed seed = Seed::Byte;
  char seed_byte = 0;
  std::string_view bytes;
  // Optional check of a seed at `pos` (its neighbours); nullptr accepts all.
  bool (*verify)(std::string_view text, std::size_t pos) noexcept = nullptr;

  // Counts a region must reach. Digits are ASCII digits, plus every byte
  // >= 0x80 when `high_is_digit` (a non-ASCII decimal digit is several
  // such bytes, so this overcounts, never undercounts).
  std::size_t min_length = 1;
  std::size_t min_digits = 0;
  std::size_t min_digit_run = 0;  // consecutive digits
  char counted_byte = 0;          // with min_counted: e.g. '.' for dotted quads
  std::size_t min_counted = 0;
  bool high_is_digit = false;
  // Optional last check of a region that reached every count: the shape
  // every match has and the region therefore has too (digits counted as
  // above); nullptr accepts all.
  bool (*shape)(std::string_view region) noexcept = nullptr;
  // Digit seeds taken from a DigitClusterIndex (see for_each_region_match):
  //  - within_clusters: every member is a cluster byte, so each region lies
  //    inside one cluster and a cluster short of a count can be skipped;
  //  - seed_cluster_run: every match holds a verified seed inside a run of
  //    this many digits, so clusters with shorter runs hold no such seed;
  //  - seed_cluster_head: when not 0, every match holds a verified seed
  //    among the first this many bytes of its cluster: 1 when `verify`
  //    wants a non-cluster byte (a capital letter) right before the seed;
  //    more when a space (a cluster byte) may stand between the two.
  bool within_clusters = false;
  std::size_t seed_cluster_run = 0;
  std::size_t seed_cluster_head = 0;
  // Optional test of a byte offset inside a region: false only where no
  // match can start (checked against the bytes around it, most often the
  // length of the run of digits that starts there). With it, a region is
  // searched by trying the pattern anchored at the offsets it accepts, in
  // order, instead of letting the regex engine try every offset: a page of
  // numbers is one long region, where a digit pattern costs little only if
  // most offsets are turned away before the engine sees them. The first
  // accepted offset where the anchored pattern matches is where the
  // unanchored search's leftmost match starts, and there both match alike,
  // so the matches are the same.
  // It never accepts an ASCII digit right after another (every digit
  // pattern begins with \b or a non-digit), so the rest of a run it turned
  // away is passed over.
  bool (*may_start)(std::string_view text, std::size_t pos) noexcept = nullptr;
  // With clusters: when not 0, every match starts with a run of ASCII
  // digits whose length has its bit here (as DigitCluster::run_lengths
  // counts them), or at a "+" or "(" when `starts_at_opener`; a cluster
  // with no such run (and no non-ASCII byte) holds no match.
  std::uint32_t start_runs = 0;
  bool starts_at_opener = false;
};

// The filter of a catalogue pattern, or nullptr when it has none.
[[nodiscard]] const RegionFilter* region_filter(PiiKind kind) noexcept;

// Calls on_match(const RegexMatch&) for every match of `pattern` in `text`,
// left to right without overlap, visiting only the regions `filter`
// admits. `digits`, when given, must index `text` as it is; digit seeds are
// then taken from its clusters instead of a search of the whole text.
// `anchored`, when given with a filter that has `may_start`, must be
// `pattern` behind \G (force_anchored_regex); it is then tried only at the
// offsets may_start accepts. Error: the regex engine's message.
template <typename OnMatch>
[[nodiscard]] std::expected<void, std::string> for_each_region_match(std::string_view text, const Regex& pattern,
                                                                     const RegionFilter& filter, OnMatch&& on_match,
                                                                     const DigitClusterIndex* digits = nullptr,
                                                                     const Regex* anchored = nullptr);

// --- implementation -------------------------------------------------------

namespace region_detail {

// Next seed position at or after `from` (unverified), or text.size().
[[nodiscard]] std::size_t find_seed(std::string_view text, std::size_t from, const RegionFilter& filter) noexcept;

// The maximal run of member bytes around `pos` as [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};
[[nodiscard]] Span expand(std::string_view text, std::size_t pos, const RegionFilter& filter) noexcept;

// True when [begin, end) reaches every count of the filter.
[[nodiscard]] bool admits(std::string_view text, Span region, const RegionFilter& filter) noexcept;

// Regions up to this long are checked against the filter's counts and
// shape before a search even when the filter has a start test.
inline constexpr std::size_t kCountedRegionBytes = 64;

// End of the subject for a region search: one whole character past the
// region, so \b at the region's end sees the next character.
[[nodiscard]] std::size_t subject_end(std::string_view text, std::size_t region_end) noexcept;

// True when a cluster may hold a region the filter admits (filters whose
// members are all cluster bytes only). Inline: every digit scan asks it of
// every cluster of the text.
[[nodiscard]] inline bool cluster_admits(const DigitCluster& c, const RegionFilter& f) noexcept {
  if (c.end - c.begin < f.min_length || c.digits < f.min_digits || c.longest_run < f.min_digit_run) return false;
  if (f.start_runs != 0 && (c.run_lengths & (f.start_runs | kRunAny)) == 0 && !(f.starts_at_opener && c.opens))
    return false;
  if (f.min_counted == 0) return true;
  if (f.counted_byte == '.') return c.dots >= f.min_counted;
  if (f.counted_byte == '-') return c.dashes >= f.min_counted;
  return true;
}

}  // namespace region_detail

template <typename OnMatch>
std::expected<void, std::string> for_each_region_match(std::string_view text, const Regex& pattern,
                                                       const RegionFilter& filter, OnMatch&& on_match,
                                                       const DigitClusterIndex* digits, const Regex* anchored) {
  using namespace region_detail;
  std::string error;
  const bool by_starts = anchored != nullptr && filter.may_start != nullptr;
  // Handles the seed at `seed`; returns where the search for seeds goes on.
  auto visit = [&](std::size_t seed) -> std::size_t {
    if (filter.verify != nullptr && !filter.verify(text, seed)) return seed + 1;
    const Span region = expand(text, seed, filter);
    if (region.end == region.begin) return seed + 1;  // a seed that is no member
    // A long region of numbers meets every count; with a start test the
    // counting pass would only repeat the walk the start test makes.
    const bool counted = !by_starts || region.end - region.begin <= kCountedRegionBytes;
    if (counted && !admits(text, region, filter)) return region.end;
    const std::string_view subject = text.substr(0, subject_end(text, region.end));
    std::size_t from = region.begin;
    while (by_starts && from < region.end) {
      while (from < region.end && !filter.may_start(subject, from)) {
        const auto c = static_cast<unsigned char>(subject[from++]);
        if (c >= '0' && c <= '9')
          while (from < region.end && subject[from] >= '0' && subject[from] <= '9') ++from;
      }
      if (from >= region.end) break;
      auto found = anchored->search(subject, from);
      if (!found) {
        error = std::move(found.error());
        return text.size();
      }
      if (*found && (*found)->start() == from && (*found)->end() > from) {
        on_match(**found);
        from = (*found)->end();
      } else {
        ++from;  // may_start accepts no UTF-8 continuation byte
      }
    }
    while (!by_starts && from < region.end) {
      auto found = pattern.search(subject, from);
      if (!found) {
        error = std::move(found.error());
        return text.size();
      }
      if (!*found || (*found)->start() >= region.end) break;
      const RegexMatch& m = **found;
      on_match(m);
      from = m.end() > m.start() ? m.end() : m.start() + 1;
    }
    return region.end;
  };

  const bool digit_seeds = filter.seed == RegionFilter::Seed::Digit || filter.seed == RegionFilter::Seed::DigitOrHigh;
  std::size_t pos = 0;
  if (digits != nullptr && digit_seeds) {
    const bool high = filter.seed == RegionFilter::Seed::DigitOrHigh;
    for (const DigitCluster& c : digits->clusters()) {
      if (c.end <= pos || c.longest_run < filter.seed_cluster_run) continue;
      if (filter.within_clusters && !cluster_admits(c, filter)) continue;
      std::size_t p = pos > c.begin ? pos : c.begin;
      const std::size_t stop =
          filter.seed_cluster_head != 0 && filter.seed_cluster_head < c.end - c.begin ? c.begin + filter.seed_cluster_head : c.end;
      while (p < stop) {
        const auto b = static_cast<unsigned char>(text[p]);
        if ((b >= '0' && b <= '9') || (high && b >= 0x80)) {
          p = visit(p);
        } else {
          ++p;
        }
      }
      if (p > pos) pos = p;
      if (!error.empty()) return std::unexpected(std::move(error));
    }
    return {};
  }
  while (pos < text.size()) {
    const std::size_t seed = find_seed(text, pos, filter);
    if (seed >= text.size()) break;
    pos = visit(seed);
  }
  if (!error.empty()) return std::unexpected(std::move(error));
  return {};
}

}  // namespace pellorin
