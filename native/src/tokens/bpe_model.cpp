/*
 * Builds a BPE model from a vocabulary and ranked merges, and reduces a word's bytes to tokens.
 * create() fills the vocabulary map, a per-byte id table, and an open-addressed merge table keyed
 * by the packed pair of ids, which find_merge() probes. encode_word() gets one symbol per byte
 * from initial_symbols(), then calls merge_short() or merge_long(), which both merge the
 * lowest-ranked adjacent pair until none applies.
 */
#include "tokens/bpe_model.h"

#include "tokens/merge_queue.h"

namespace pellorin {
namespace {

// Left id in the high half and right id in the low half, so each ordered pair gets its own key.
std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) noexcept { return (std::uint64_t{a} << 32) | b; }

std::uint64_t mix(std::uint64_t k) noexcept {
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  return k;
}

constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};

}  // namespace

std::expected<BpeModel, std::string> BpeModel::create(const std::vector<std::pair<std::string, std::uint32_t>>& vocab,
                                                      const std::vector<std::pair<std::string, std::string>>& merges,
                                                      Options options) {
  BpeModel m;
  m.vocab_ = ByteStringMap(vocab.size());
  for (const auto& [bytes, id] : vocab)
    if (!m.vocab_.insert(bytes, id)) return std::unexpected("duplicate vocabulary entry");
  // One id per byte value, or kNone where that single byte is no token, so initial_symbols() needs
  // no map lookup per byte.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    m.byte_ids_[b] = m.vocab_.find(&c, 1).value_or(kNone);
  }
  if (options.unk_token) {
    auto unk = m.vocab_.find(*options.unk_token);
    if (!unk) return std::unexpected("unknown token not in the vocabulary");
    m.unk_id_ = *unk;
  }
  m.fuse_unk_ = options.fuse_unk;
  m.ignore_merges_ = options.ignore_merges;

  // The smallest power of two, at least 16, that is at least twice the merge count keeps the table
  // at most half full, so every probe ends at an empty slot; 100 merges give 256 slots.
  std::size_t cap = 16;
  while (cap < merges.size() * 2) cap *= 2;
  m.merges_.assign(cap, MergeSlot{kEmptyKey, Merge{kNone, kNone}});
  m.merge_mask_ = cap - 1;
  for (std::size_t rank = 0; rank < merges.size(); ++rank) {
    const auto& [left, right] = merges[rank];
    const auto a = m.vocab_.find(left), b = m.vocab_.find(right), merged = m.vocab_.find(left + right);
    if (!a || !b || !merged) return std::unexpected("merge " + std::to_string(rank) + " names a token not in the vocabulary");
    const std::uint64_t key = pair_key(*a, *b);
    std::size_t i = mix(key) & m.merge_mask_;
    while (m.merges_[i].key != kEmptyKey && m.merges_[i].key != key) i = (i + 1) & m.merge_mask_;
    if (m.merges_[i].key == key) continue;  // a repeated merge keeps its first (lowest) rank
    m.merges_[i] = MergeSlot{key, Merge{static_cast<std::uint32_t>(rank), *merged}};
  }
  return m;
}

BpeModel::Merge BpeModel::find_merge(std::uint32_t a, std::uint32_t b) const noexcept {
  const std::uint64_t key = pair_key(a, b);
  std::size_t i = mix(key) & merge_mask_;
  while (merges_[i].key != kEmptyKey) {
    if (merges_[i].key == key) return merges_[i].merge;
    i = (i + 1) & merge_mask_;
  }
  return Merge{kNone, kNone};
}

void BpeModel::initial_symbols(std::string_view word, std::vector<Symbol>& out) const {
  out.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::uint32_t id = byte_ids_[static_cast<unsigned char>(word[i])];
    const auto begin = static_cast<std::uint32_t>(i), end = static_cast<std::uint32_t>(i + 1);
    if (id != kNone) {
      out.push_back({id, begin, end});
    } else if (unk_id_ != kNone) {
      if (fuse_unk_ && !out.empty() && out.back().id == unk_id_ && out.back().end == begin)
        out.back().end = end;
      else
        out.push_back({unk_id_, begin, end});
    }
    // Without an unknown token a byte outside the vocabulary yields nothing.
  }
}

void BpeModel::merge_short(std::vector<Symbol>& symbols) const {
  // Fixed arrays suffice because encode_word() sends only words of at most kShortWord symbols
  // here; entry i is the pair of symbols i and i+1.
  std::uint32_t ranks[kShortWord];
  std::uint32_t ids[kShortWord];
  std::size_t n = symbols.size();
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Merge m = find_merge(symbols[i].id, symbols[i + 1].id);
    ranks[i] = m.rank;
    ids[i] = m.id;
  }
  while (true) {
    std::uint32_t best = kNone;
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // Strict comparison keeps the first of equal ranks, so a tie goes to the leftmost pair.
      if (ranks[i] < best) {
        best = ranks[i];
        at = i;
      }
    }
    if (best == kNone) break;
    symbols[at] = Symbol{ids[at], symbols[at].begin, symbols[at + 1].end};
    symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    // Later pairs move down a slot; with A B C D E merged at 1, pair (D,E) moves from 3 to 2, and
    // the pairs beside the new symbol are looked up below.
    for (std::size_t i = at + 1; i + 2 < n; ++i) {
      ranks[i] = ranks[i + 1];
      ids[i] = ids[i + 1];
    }
    --n;
    if (at + 1 < n) {
      const Merge m = find_merge(symbols[at].id, symbols[at + 1].id);
      ranks[at] = m.rank;
      ids[at] = m.id;
    } else {
      ranks[at] = kNone;
    }
    if (at > 0) {
      const Merge m = find_merge(symbols[at - 1].id, symbols[at].id);
      ranks[at - 1] = m.rank;
      ids[at - 1] = m.id;
    }
  }
}

// Heap of (rank, position); an entry is current when its symbol is alive and
// still heads a pair with that merge rank (a rank names one pair of ids).
void BpeModel::merge_long(std::vector<Symbol>& symbols) const {
  const std::size_t n = symbols.size();
  // next and prev link the live symbols, with n marking the end on both sides; rank[i] is the rank
  // of the pair that symbol i heads, or kNone for none.
  std::vector<std::uint32_t> next(n), prev(n), rank(n, kNone);
  std::vector<bool> alive(n, true);
  MergeQueue queue;
  queue.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    next[i] = static_cast<std::uint32_t>(i + 1);
    prev[i] = static_cast<std::uint32_t>(i == 0 ? n : i - 1);
    if (i + 1 < n) {
      rank[i] = find_merge(symbols[i].id, symbols[i + 1].id).rank;
      // The rank sits in the high half, so the key orders by rank first and then by position,
      // which picks the leftmost of equal ranks.
      if (rank[i] != kNone) queue.push((std::uint64_t{rank[i]} << 32) | i);
    }
  }
  auto refresh = [&](std::uint32_t i) {
    rank[i] = next[i] < n ? find_merge(symbols[i].id, symbols[next[i]].id).rank : kNone;
    if (rank[i] != kNone) queue.push((std::uint64_t{rank[i]} << 32) | i);
  };
  while (!queue.empty()) {
    const std::uint64_t top = queue.pop();
    const auto r = static_cast<std::uint32_t>(top >> 32);
    const auto i = static_cast<std::uint32_t>(top);
    // Skips entries left behind when a symbol died or its right neighbour changed.
    if (!alive[i] || rank[i] != r) continue;
    const std::uint32_t j = next[i];
    // Symbol j dies and i absorbs its bytes; only i's pair and its left neighbour's pair change,
    // so only those two are refreshed.
    symbols[i] = Symbol{find_merge(symbols[i].id, symbols[j].id).id, symbols[i].begin, symbols[j].end};
    alive[j] = false;
    rank[j] = kNone;
    next[i] = next[j];
    if (next[j] < n) prev[next[j]] = i;
    refresh(i);
    if (prev[i] < n) refresh(prev[i]);
  }
  std::size_t out = 0;
  // Walks the list from symbol 0, which never dies because only the right symbol of a pair is
  // removed, and compacts the survivors in order.
  for (std::size_t i = 0; i < n; i = next[i]) symbols[out++] = symbols[i];
  symbols.resize(out);
}

}  // namespace pellorin
