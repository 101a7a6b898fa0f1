// ByteStringMap: a read-mostly hash map from byte strings to 32-bit values,
// built for the vocabularies of the byte-pair encoders.
//
// Lookups take a (pointer, length) view and never allocate. The merge loop
// of an encoder looks up mostly short strings that are mostly absent, and
// the tables are larger than the CPU caches, so each slot holds a key of up
// to 8 bytes inline: a lookup of a short key touches one cache line. Longer
// keys keep their 64-bit hash in the slot and their bytes in an arena.
// Linear probing at a load of at most one half keeps a miss to a probe or
// two.
//
// Thread safety: insert() only while building; find() from any number of
// threads afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

class ByteStringMap {
 public:
  explicit ByteStringMap(std::size_t expected_keys = 0) { rehash(expected_keys); }

  // False when `key` is already present (the old value stays). Keys must be
  // shorter than 2^31 bytes.
  bool insert(std::string_view key, std::uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.size());
    const std::uint64_t tag = tag_of(key.data(), key.size());
    std::size_t i = slot_of(tag, key.size());
    while (slots_[i].meta != kEmpty) {
      if (matches(slots_[i], tag, key.data(), key.size())) return false;
      i = (i + 1) & mask_;
    }
    Slot s{tag, value, static_cast<std::uint32_t>(key.size())};
    if (key.size() > kInline) {
      s.meta = kLong | static_cast<std::uint32_t>(longs_.size());
      longs_.push_back(LongKey{static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(key.size())});
      arena_.append(key);
    }
    slots_[i] = s;
    ++size_;
    set_filter_bit(tag, key.size());
    return true;
  }

  [[nodiscard]] std::optional<std::uint32_t> find(const char* data, std::size_t len) const noexcept {
    const std::uint64_t tag = tag_of(data, len);
    if (!filter_bit(tag, len)) return std::nullopt;
    std::size_t i = slot_of(tag, len);
    while (slots_[i].meta != kEmpty) {
      if (matches(slots_[i], tag, data, len)) return slots_[i].value;
      i = (i + 1) & mask_;
    }
    return std::nullopt;
  }
  [[nodiscard]] std::optional<std::uint32_t> find(std::string_view key) const noexcept {
    return find(key.data(), key.size());
  }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }

 private:
  static constexpr std::size_t kInline = 8;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kLong = 0x80000000u;  // meta: index into longs_

  struct Slot {
    std::uint64_t tag = 0;  // short key: its bytes, zero-padded; long key: its hash
    std::uint32_t value = 0;
    std::uint32_t meta = kEmpty;  // short key: its length; long key: kLong | index
  };
  struct LongKey {
    std::uint32_t offset;
    std::uint32_t len;
  };

  static std::uint64_t mix(std::uint64_t h) noexcept {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
  }

  static std::uint64_t tag_of(const char* p, std::size_t n) noexcept {
    std::uint64_t w = 0;
    if (n <= kInline) {
      std::memcpy(&w, p, n);
      return w;
    }
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
    while (n >= 8) {
      std::memcpy(&w, p, 8);
      h = mix(h ^ w);
      p += 8;
      n -= 8;
    }
    if (n > 0) {
      w = 0;
      std::memcpy(&w, p, n);
      h = mix(h ^ w);
    }
    return h;
  }

  std::size_t slot_of(std::uint64_t tag, std::size_t len) const noexcept {
    return mix(tag + len * 0x9E3779B97F4A7C15ull) & mask_;
  }

  bool matches(const Slot& s, std::uint64_t tag, const char* data, std::size_t len) const noexcept {
    if (s.tag != tag) return false;
    if (len <= kInline) return s.meta == len;
    if ((s.meta & kLong) == 0) return false;
    const LongKey& k = longs_[s.meta & ~kLong];
    return k.len == len && std::memcmp(arena_.data() + k.offset, data, len) == 0;
  }

  // A one-hash presence filter of 8 bits per slot: small enough to stay in
  // the CPU cache, it answers most absent keys without touching the slots.
  std::size_t filter_index(std::uint64_t tag, std::size_t len) const noexcept {
    return mix(tag ^ (len * 0xC2B2AE3D27D4EB4Full)) & (filter_.size() * 64 - 1);
  }
  bool filter_bit(std::uint64_t tag, std::size_t len) const noexcept {
    const std::size_t b = filter_index(tag, len);
    return (filter_[b >> 6] >> (b & 63)) & 1;
  }
  void set_filter_bit(std::uint64_t tag, std::size_t len) noexcept {
    const std::size_t b = filter_index(tag, len);
    filter_[b >> 6] |= std::uint64_t{1} << (b & 63);
  }

  void rehash(std::size_t want) {
    std::size_t cap = 16;
    while (cap < want * 2) cap *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    filter_.assign(cap / 8, 0);  // 8 bits per slot
    for (const Slot& s : old) {
      if (s.meta == kEmpty) continue;
      const std::size_t len = (s.meta & kLong) ? longs_[s.meta & ~kLong].len : s.meta;
      std::size_t i = slot_of(s.tag, len);
      while (slots_[i].meta != kEmpty) i = (i + 1) & mask_;
      slots_[i] = s;
      set_filter_bit(s.tag, len);
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> filter_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::vector<LongKey> longs_;
  std::string arena_;
};

}  // namespace pellorin
