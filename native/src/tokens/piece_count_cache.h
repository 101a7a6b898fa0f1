// PieceCountCache: a small per-thread memory of how many tokens recent short
// pieces took.
//
// Counting spends most of its time looking pieces up in vocabulary tables
// far larger than the CPU caches, while real text repeats the same few
// thousand words. This direct-mapped table of 4096 pieces of up to 16 bytes
// answers those from the cache. Entries are tagged with their encoder's
// cache id (new_owner_id(), never reused, unlike an address), so several
// encoders can share one thread's table.
//
// Thread safety: use only through thread_cache(), one table per thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pellorin {

class PieceCountCache {
 public:
  static constexpr std::size_t kMaxPiece = 16;

  // The calling thread's table, created on first use.
  static PieceCountCache& thread_cache() {
    thread_local std::unique_ptr<PieceCountCache> cache = std::make_unique<PieceCountCache>();
    return *cache;
  }

  PieceCountCache() : entries_(kEntries) {}

  // A tag for one encoder's entries, unique in the process.
  static std::uint64_t new_owner_id() noexcept {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  [[nodiscard]] std::optional<std::uint32_t> find(std::uint64_t owner, std::string_view piece) const noexcept {
    if (piece.size() > kMaxPiece) return std::nullopt;
    Key k = key_of(piece);
    const Entry& e = entries_[slot_of(owner, k)];
    if (e.owner == owner && e.len == piece.size() && e.key.lo == k.lo && e.key.hi == k.hi) return e.count;
    return std::nullopt;
  }

  void store(std::uint64_t owner, std::string_view piece, std::uint32_t count) noexcept {
    if (piece.size() > kMaxPiece) return;
    Key k = key_of(piece);
    entries_[slot_of(owner, k)] = Entry{k, owner, count, static_cast<std::uint8_t>(piece.size())};
  }

 private:
  static constexpr std::size_t kEntries = 4096;
  struct Key {
    std::uint64_t lo = 0, hi = 0;
  };
  struct Entry {
    Key key;
    std::uint64_t owner = 0;
    std::uint32_t count = 0;
    std::uint8_t len = 0;
  };

  static Key key_of(std::string_view piece) noexcept {
    Key k;
    const std::size_t first = piece.size() < 8 ? piece.size() : 8;
    std::memcpy(&k.lo, piece.data(), first);
    if (piece.size() > 8) std::memcpy(&k.hi, piece.data() + 8, piece.size() - 8);
    return k;
  }

  static std::size_t slot_of(std::uint64_t owner, const Key& k) noexcept {
    std::uint64_t h = k.lo * 0x9E3779B97F4A7C15ull ^ (k.hi + owner) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0x94D049BB133111EBull >> 52);  // 12 bits: 4096 entries
  }

  std::vector<Entry> entries_;
};

}  // namespace pellorin
