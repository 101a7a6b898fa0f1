#include "tokens/rank_bpe_encoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>

#include "core/utf8.h"
#include "tokens/byte_string_map.h"
#include "tokens/merge_queue.h"
#include "tokens/piece_count_cache.h"
#include "tokens/pre_split_pattern.h"

namespace pellorin {
namespace {

constexpr std::uint32_t kNoRank = std::numeric_limits<std::uint32_t>::max();

// Merge positions within a piece are 32-bit.
constexpr std::size_t kMaxPiece = 0xFFFFFFF0u;

// Pieces up to this length merge with the plain quadratic scan, which is
// faster than the heap on the short pieces that make up ordinary text.
constexpr std::size_t kShortPiece = 96;

std::optional<std::string> decode_base64(std::string_view in) {
  static constexpr auto table = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return t;
  }();
  while (!in.empty() && in.back() == '=') in.remove_suffix(1);
  std::string out;
  out.reserve(in.size() * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : in) {
    const int v = table[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// Ranks of joined token pairs seen lately on this thread, by (encoding,
// left rank, right rank). A long run merges the same few pairs over and
// over; this keeps those lookups out of the rank table, which is far larger
// than the CPU caches.
class PairRankMemo {
 public:
  static PairRankMemo& thread_memo() {
    thread_local std::unique_ptr<PairRankMemo> memo = std::make_unique<PairRankMemo>();
    return *memo;
  }
  PairRankMemo() : entries_(kEntries) {}

  template <typename Lookup>
  std::uint32_t get(std::uint64_t owner, std::uint32_t left, std::uint32_t right, Lookup&& lookup) {
    const std::uint64_t key = (std::uint64_t{left} << 32) | right;
    std::uint64_t h = (key ^ (owner * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
    Entry& e = entries_[(h ^ (h >> 32)) & (kEntries - 1)];
    if (e.key != key || e.owner != owner) e = Entry{key, owner, lookup()};
    return e.rank;
  }

 private:
  static constexpr std::size_t kEntries = 4096;
  struct Entry {
    std::uint64_t key = 0;
    std::uint64_t owner = 0;  // 0: empty (owner ids start at 1)
    std::uint32_t rank = kNoRank;
  };
  std::vector<Entry> entries_;
};

}  // namespace

struct RankBpeEncoding::Impl {
  ByteStringMap ranks;
  PreSplitPattern pattern;
  // Ranks of all two-byte tokens, indexed by the bytes: every merge loop
  // starts by ranking each adjacent byte pair, and this table answers that
  // without hashing.
  std::vector<std::uint32_t> pair_ranks;
  std::uint32_t byte_ranks[256];
  std::uint64_t cache_id = PieceCountCache::new_owner_id();

  Impl(ByteStringMap r, PreSplitPattern p) : ranks(std::move(r)), pattern(std::move(p)), pair_ranks(65536, kNoRank) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      byte_ranks[b] = rank_of(&c, 1);  // every byte is a token (create() checks)
    }
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) {
        const char bytes[2] = {static_cast<char>(a), static_cast<char>(b)};
        pair_ranks[pair_index(bytes)] = rank_of(bytes, 2);
      }
  }

  static std::size_t pair_index(const char* p) noexcept {
    return static_cast<unsigned char>(p[0]) | (std::size_t{static_cast<unsigned char>(p[1])} << 8);
  }
  std::uint32_t rank_of(const char* p, std::size_t n) const noexcept { return ranks.find(p, n).value_or(kNoRank); }

  // Merges `piece` and calls emit(begin, end) for each final part, in order.
  template <typename Emit>
  void merge(std::string_view piece, Emit&& emit) const {
    if (piece.size() < 2)
      emit(0, piece.size());
    else if (piece.size() <= kShortPiece)
      merge_short(piece, emit);
    else
      merge_long(piece, emit);
  }

  // The reference algorithm: a flat array of parts, each holding the rank of
  // the pair it starts; find the lowest, merge, update the two neighbours.
  template <typename Emit>
  void merge_short(std::string_view piece, Emit& emit) const {
    struct Part {
      std::uint32_t start;
      std::uint32_t rank;
    };
    std::array<Part, kShortPiece + 1> parts;
    const std::size_t n = piece.size();
    std::size_t count = n + 1;  // the last entry marks the end
    for (std::size_t i = 0; i + 1 < n; ++i)
      parts[i] = {static_cast<std::uint32_t>(i), pair_ranks[pair_index(piece.data() + i)]};
    parts[n - 1] = {static_cast<std::uint32_t>(n - 1), kNoRank};
    parts[n] = {static_cast<std::uint32_t>(n), kNoRank};
    auto pair_rank = [&](std::size_t i) {
      if (i + 3 >= count) return kNoRank;
      return rank_of(piece.data() + parts[i].start, parts[i + 3].start - parts[i].start);
    };
    while (true) {
      std::uint32_t best = kNoRank;
      std::size_t at = 0;
      for (std::size_t i = 0; i + 1 < count; ++i) {
        if (parts[i].rank < best) {
          best = parts[i].rank;
          at = i;
        }
      }
      if (best == kNoRank) break;
      if (at > 0) parts[at - 1].rank = pair_rank(at - 1);
      parts[at].rank = pair_rank(at);
      std::copy(parts.begin() + at + 2, parts.begin() + count, parts.begin() + at + 1);
      --count;
    }
    for (std::size_t i = 0; i + 1 < count; ++i) emit(parts[i].start, parts[i + 1].start);
  }

  // The same merge order with a min-heap of (rank, start) over a linked list
  // of parts. A heap entry is current when its part is still alive and still
  // starts a pair of that rank: a rank names one byte string, so start and
  // rank together fix the pair's end.
  template <typename Emit>
  void merge_long(std::string_view piece, Emit& emit) const {
    const std::size_t n = piece.size();
    // token[i]: the rank of the part that starts at i.
    std::vector<std::uint32_t> next(n), prev(n), pair(n, kNoRank), token(n);
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = static_cast<std::uint32_t>(i + 1);
      prev[i] = static_cast<std::uint32_t>(i == 0 ? n : i - 1);  // n: none
      token[i] = byte_ranks[static_cast<unsigned char>(piece[i])];
    }
    PairRankMemo& memo = PairRankMemo::thread_memo();
    MergeQueue queue;
    queue.reserve(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      pair[i] = pair_ranks[pair_index(piece.data() + i)];
      if (pair[i] != kNoRank) queue.push((std::uint64_t{pair[i]} << 32) | i);
    }
    auto pair_rank = [&](std::uint32_t i) {
      const std::uint32_t j = next[i];
      if (j >= n) return kNoRank;
      const std::uint32_t k = next[j];
      return memo.get(cache_id, token[i], token[j], [&] { return rank_of(piece.data() + i, k - i); });
    };
    while (!queue.empty()) {
      const std::uint64_t top = queue.pop();
      const auto rank = static_cast<std::uint32_t>(top >> 32);
      const auto i = static_cast<std::uint32_t>(top);
      if (pair[i] != rank) continue;  // stale: the part died or its pair changed
      const std::uint32_t j = next[i];
      token[i] = rank;
      next[i] = next[j];
      if (next[j] < n) prev[next[j]] = i;
      pair[j] = kNoRank;
      next[j] = static_cast<std::uint32_t>(n + 1);  // dead
      pair[i] = pair_rank(i);
      if (pair[i] != kNoRank) queue.push((std::uint64_t{pair[i]} << 32) | i);
      if (prev[i] < n) {
        const std::uint32_t p = prev[i];
        pair[p] = pair_rank(p);
        if (pair[p] != kNoRank) queue.push((std::uint64_t{pair[p]} << 32) | p);
      }
    }
    for (std::uint32_t i = 0; i < n; i = next[i]) emit(i, next[i]);
  }
};

RankBpeEncoding::RankBpeEncoding(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RankBpeEncoding::RankBpeEncoding(RankBpeEncoding&&) noexcept = default;
RankBpeEncoding& RankBpeEncoding::operator=(RankBpeEncoding&&) noexcept = default;
RankBpeEncoding::~RankBpeEncoding() = default;

std::size_t RankBpeEncoding::rank_count() const noexcept { return impl_->ranks.size(); }

std::expected<RankBpeEncoding, std::string> RankBpeEncoding::create(std::string_view rank_file,
                                                                   std::string_view pattern) {
  ByteStringMap ranks(static_cast<std::size_t>(std::count(rank_file.begin(), rank_file.end(), '\n')) + 1);
  std::size_t line_no = 0;
  std::vector<std::uint32_t> seen_ranks;
  while (!rank_file.empty()) {
    ++line_no;
    const std::size_t nl = rank_file.find('\n');
    std::string_view line = rank_file.substr(0, nl);
    rank_file.remove_prefix(nl == std::string_view::npos ? rank_file.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return std::unexpected("rank file line " + std::to_string(line_no) + ": no rank");
    auto bytes = decode_base64(line.substr(0, sp));
    std::uint32_t rank = 0;
    const std::string_view number = line.substr(sp + 1);
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), rank);
    if (!bytes || bytes->empty() || ec != std::errc{} || ptr != number.data() + number.size() || rank == kNoRank)
      return std::unexpected("rank file line " + std::to_string(line_no) + ": malformed");
    if (!ranks.insert(*bytes, rank))
      return std::unexpected("rank file line " + std::to_string(line_no) + ": duplicate token");
    seen_ranks.push_back(rank);
  }
  // The merge relies on a rank naming one token.
  std::sort(seen_ranks.begin(), seen_ranks.end());
  if (std::adjacent_find(seen_ranks.begin(), seen_ranks.end()) != seen_ranks.end())
    return std::unexpected(std::string("rank file gives two tokens the same rank"));
  // Every single byte must be a token, or some texts could not be encoded.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (!ranks.find(&c, 1)) return std::unexpected("rank file lacks the byte " + std::to_string(b));
  }
  auto re = PreSplitPattern::compile(with_exact_white_space(pattern));
  if (!re) return std::unexpected("pattern: " + re.error());
  return RankBpeEncoding(std::make_unique<Impl>(std::move(ranks), std::move(*re)));
}

std::expected<std::uint64_t, std::string> RankBpeEncoding::count(std::string_view text) const {
  if (!utf8::is_valid(text)) return count(utf8::decode_lossy(text));
  std::uint64_t total = 0;
  const Impl& impl = *impl_;
  PieceCountCache& cache = PieceCountCache::thread_cache();
  bool too_long = false;
  auto r = impl.pattern.for_each_piece(text, [&](std::size_t begin, std::size_t end) {
    const std::string_view piece = text.substr(begin, end - begin);
    if (piece.size() > kMaxPiece) {
      too_long = true;
      return;
    }
    if (piece.size() == 1) {
      ++total;
      return;
    }
    if (auto known = cache.find(impl.cache_id, piece)) {
      total += *known;
      return;
    }
    std::uint32_t n = 0;
    if (impl.ranks.find(piece))
      n = 1;
    else
      impl.merge(piece, [&](std::size_t, std::size_t) { ++n; });
    cache.store(impl.cache_id, piece, n);
    total += n;
  });
  if (!r) return std::unexpected(std::move(r.error()));
  if (too_long) return std::unexpected(std::string("a piece of 4 GiB or more"));
  return total;
}

std::expected<void, std::string> RankBpeEncoding::encode(std::string_view text,
                                                         std::vector<std::uint32_t>& out) const {
  if (!utf8::is_valid(text)) return encode(utf8::decode_lossy(text), out);
  const Impl& impl = *impl_;
  bool too_long = false;
  auto r = impl.pattern.for_each_piece(text, [&](std::size_t begin, std::size_t end) {
    const std::string_view piece = text.substr(begin, end - begin);
    if (piece.size() > kMaxPiece) {
      too_long = true;
      return;
    }
    if (auto whole = impl.ranks.find(piece)) {
      out.push_back(*whole);
      return;
    }
    impl.merge(piece, [&](std::size_t b, std::size_t e) { out.push_back(impl.rank_of(piece.data() + b, e - b)); });
  });
  if (!r) return r;
  if (too_long) return std::unexpected(std::string("a piece of 4 GiB or more"));
  return {};
}

}  // namespace pellorin
