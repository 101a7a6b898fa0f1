// DigitClusterIndex: where the digits of a text are, kept up to date as the
// scans rewrite it.
//
//   DigitClusterIndex index;
//   index.build(text);
//   ... a scan replaces ranges, recording TextEdits ...
//   index.apply_edits(new_text, edits);
//
// A cluster is a maximal run of cluster bytes (ASCII digits, "+().-", ASCII
// white space, and every byte >= 0x80) that holds at least one digit or
// non-ASCII byte. Only clusters with two digits in a row or four digits in
// all are listed: no filter that uses the index can find a match in any
// other (their thresholds are at least that). Every match of the digit-only patterns (phone numbers,
// national numbers, cards, IPv4 addresses) consists of cluster bytes, so it
// lies inside one cluster, and a cluster's counts bound those of any stretch
// inside it. Finding the clusters costs one pass over the text; keeping them
// current costs work near each edit only, so the many digit scans of one
// call share that pass instead of each searching the whole text for digits.
//
// Thread safety: a value owned by one detection run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pellorin {

struct DigitCluster {
  std::uint32_t begin = 0;  // byte offsets, end exclusive
  std::uint32_t end = 0;
  // Counts saturate at 65535; callers compare them with small minimums.
  std::uint16_t digits = 0;     // ASCII digits and bytes >= 0x80
  std::uint16_t longest_run = 0;  // consecutive such bytes
  std::uint16_t dots = 0;
  std::uint16_t dashes = 0;
  // The lengths of its runs of ASCII digits: bit n for a run of n digits
  // (1 to 30), bit 31 for one of 31 or more, and bit 0 when the cluster
  // holds a byte >= 0x80 (which may be a digit of another script, so a run
  // of any length may be read there). Lets a pattern whose matches start
  // with a run of certain lengths pass over a whole page of numbers that
  // has none (kRunAny).
  std::uint32_t run_lengths = 0;
  bool opens = false;  // holds a "+" or a "("
};

inline constexpr std::uint32_t kRunAny = 1u;

// One replaced range: [old_begin, old_end) of the text before a scan became
// [new_begin, new_end) of the text after it.
struct TextEdit {
  std::size_t old_begin;
  std::size_t old_end;
  std::size_t new_begin;
  std::size_t new_end;
};

class DigitClusterIndex {
 public:
  // True for the bytes clusters are made of.
  [[nodiscard]] static bool is_cluster_byte(unsigned char c) noexcept { return kClusterByte[c]; }

  // Offsets are 32-bit: texts of 4 GiB and more are not indexed.
  [[nodiscard]] static bool can_index(std::string_view text) noexcept { return text.size() < (1ull << 32); }

  void build(std::string_view text);

  // Brings the index up to date after a scan turned the indexed text into
  // `text` through `edits` (sorted, non-overlapping).
  void apply_edits(std::string_view text, std::span<const TextEdit> edits);

  [[nodiscard]] const std::vector<DigitCluster>& clusters() const noexcept { return clusters_; }

 private:
  static const std::array<bool, 256> kClusterByte;

  // Appends the clusters that lie inside [begin, end), whose edges must be
  // non-cluster bytes or the text's edges.
  static void scan(std::string_view text, std::size_t begin, std::size_t end, std::vector<DigitCluster>& out);

  std::vector<DigitCluster> clusters_;
  // Scratch of apply_edits, kept so each scan reuses its memory.
  std::vector<DigitCluster> fresh_;
  std::vector<DigitCluster> merged_;
};

}  // namespace pellorin
