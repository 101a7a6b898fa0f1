#include "pii/digit_clusters.h"

#include <algorithm>

#include "pii/byte_search.h"

namespace pellorin {
namespace {

constexpr std::array<bool, 256> make_cluster_bytes() {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("+().- \t\n\v\f\r")) t[static_cast<unsigned char>(c)] = true;
  for (int c = 0x80; c <= 0xFF; ++c) t[static_cast<std::size_t>(c)] = true;
  return t;
}

constexpr std::uint16_t saturated(std::size_t n) { return n > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(n); }

unsigned char at(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

}  // namespace

const std::array<bool, 256> DigitClusterIndex::kClusterByte = make_cluster_bytes();

void DigitClusterIndex::scan(std::string_view text, std::size_t begin, std::size_t end,
                             std::vector<DigitCluster>& out) {
  const std::string_view window = text.substr(0, end);
  std::size_t pos = begin;
  while (pos < end) {
    const std::size_t seed = byte_search::find_digit(window, pos, true);
    if (seed >= end) break;
    std::size_t b = seed;
    while (b > pos && kClusterByte[at(text, b - 1)]) --b;
    std::size_t digits = 0, run = 0, longest = 0, dots = 0, dashes = 0, ascii_run = 0;
    std::uint32_t run_lengths = 0;
    bool opens = false;
    auto end_ascii_run = [&] {
      if (ascii_run != 0) run_lengths |= 1u << (ascii_run < 31 ? ascii_run : 31);
      ascii_run = 0;
    };
    std::size_t e = b;
    for (; e < end; ++e) {
      const unsigned char c = at(text, e);
      if (!kClusterByte[c]) break;
      if ((c >= '0' && c <= '9') || c >= 0x80) {
        ++digits;
        longest = std::max(longest, ++run);
        if (c >= 0x80) {
          run_lengths |= kRunAny;
          end_ascii_run();
        } else {
          ++ascii_run;
        }
      } else {
        run = 0;
        end_ascii_run();
        dots += c == '.' ? 1 : 0;
        dashes += c == '-' ? 1 : 0;
        opens = opens || c == '+' || c == '(';
      }
    }
    end_ascii_run();
    // A cluster with neither two digits in a row nor four digits can hold
    // no match of any filter that uses the index: not worth listing.
    if (longest >= 2 || digits >= 4) {
      out.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e), saturated(digits),
                     saturated(longest), saturated(dots), saturated(dashes), run_lengths, opens});
    }
    pos = e;
  }
}

void DigitClusterIndex::build(std::string_view text) {
  clusters_.clear();
  scan(text, 0, text.size(), clusters_);
}

void DigitClusterIndex::apply_edits(std::string_view text, std::span<const TextEdit> edits) {
  if (edits.empty()) return;
  // A scan that replaced values all over a page of numbers touched most
  // clusters: one pass over the new text costs less than looking again
  // around every edit and merging, and gives the same index.
  if (edits.size() >= clusters_.size() / 2) {
    build(text);
    return;
  }
  // Windows of the new text to look at again: each edit's new range grown
  // over cluster bytes on both sides, so they end on non-cluster bytes and
  // any cluster an edit created, cut or joined lies inside one.
  struct Window {
    std::size_t begin, end;
  };
  std::vector<Window> windows;
  for (const TextEdit& e : edits) {
    std::size_t b = e.new_begin;
    while (b > 0 && kClusterByte[at(text, b - 1)]) --b;
    std::size_t end = e.new_end;
    while (end < text.size() && kClusterByte[at(text, end)]) ++end;
    if (!windows.empty() && b <= windows.back().end) {
      windows.back().end = std::max(windows.back().end, end);
    } else {
      windows.push_back({b, end});
    }
  }

  fresh_.clear();
  for (const Window& w : windows) scan(text, w.begin, w.end, fresh_);

  // Old clusters that touch no edit keep their bytes and move by the
  // growth of the edits before them; the others give way to the fresh ones,
  // which lie in the windows between the kept runs.
  merged_.clear();
  merged_.reserve(clusters_.size() + fresh_.size());
  std::size_t next_fresh = 0;
  std::ptrdiff_t shift = 0;
  auto keep = [&](std::size_t from, std::size_t to) {  // clusters_[from, to) moved by `shift`
    if (from == to) return;
    const auto first_begin = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(clusters_[from].begin) + shift);
    while (next_fresh < fresh_.size() && fresh_[next_fresh].begin < first_begin) merged_.push_back(fresh_[next_fresh++]);
    const std::size_t at = merged_.size();
    merged_.insert(merged_.end(), clusters_.begin() + static_cast<std::ptrdiff_t>(from),
                   clusters_.begin() + static_cast<std::ptrdiff_t>(to));
    const auto delta = static_cast<std::uint32_t>(shift);  // modular: adds a negative shift too
    for (std::size_t k = at; k < merged_.size(); ++k) {
      merged_[k].begin += delta;
      merged_[k].end += delta;
    }
  };
  std::size_t i = 0;
  for (const TextEdit& e : edits) {
    // Clusters ending before the edit starts keep their place; those that
    // reach from its start to its end touch it.
    std::size_t j = i;
    while (j < clusters_.size() && clusters_[j].end < e.old_begin) ++j;
    keep(i, j);
    while (j < clusters_.size() && clusters_[j].begin <= e.old_end) ++j;
    i = j;
    shift += static_cast<std::ptrdiff_t>(e.new_end - e.new_begin) - static_cast<std::ptrdiff_t>(e.old_end - e.old_begin);
  }
  keep(i, clusters_.size());
  merged_.insert(merged_.end(), fresh_.begin() + static_cast<std::ptrdiff_t>(next_fresh), fresh_.end());
  clusters_.swap(merged_);
}

}  // namespace pellorin
