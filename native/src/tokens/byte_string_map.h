// ByteStringMap: a read-mostly hash map from byte strings to 32-bit values,
// built for the vocabularies of the byte-pair encoders.
//
// Keys are copied into one arena; lookups take a (pointer, length) view and
// never allocate. Open addressing with linear probing at a load of at most
// one half keeps a miss (the common case inside a merge loop) to a probe or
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

  // False when `key` is already present (the old value stays).
  bool insert(std::string_view key, std::uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.size());
    const std::uint64_t h = hash(key.data(), key.size());
    std::size_t i = h & mask_;
    while (slots_[i].used) {
      if (matches(slots_[i], h, key.data(), key.size())) return false;
      i = (i + 1) & mask_;
    }
    slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(arena_.size()),
                     static_cast<std::uint32_t>(key.size()), value, true};
    arena_.append(key);
    ++size_;
    return true;
  }

  [[nodiscard]] std::optional<std::uint32_t> find(const char* data, std::size_t len) const noexcept {
    const std::uint64_t h = hash(data, len);
    std::size_t i = h & mask_;
    while (slots_[i].used) {
      if (matches(slots_[i], h, data, len)) return slots_[i].value;
      i = (i + 1) & mask_;
    }
    return std::nullopt;
  }
  [[nodiscard]] std::optional<std::uint32_t> find(std::string_view key) const noexcept {
    return find(key.data(), key.size());
  }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }

  // Calls f(key, value) for every entry, in no particular order.
  template <typename F>
  void for_each(F&& f) const {
    for (const Slot& s : slots_)
      if (s.used) f(std::string_view(arena_).substr(s.offset, s.len), s.value);
  }

  static std::uint64_t hash(const char* p, std::size_t n) noexcept {
    constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xD6E8FEB86659FD93ull;
    std::uint64_t h = n * k1;
    while (n >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      h = (h ^ w) * k2;
      h ^= h >> 29;
      p += 8;
      n -= 8;
    }
    if (n > 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n);
      h = (h ^ w) * k2;
      h ^= h >> 29;
    }
    h *= k1;
    return h ^ (h >> 32);
  }

 private:
  struct Slot {
    std::uint32_t hash_hi = 0;
    std::uint32_t offset = 0;
    std::uint32_t len = 0;
    std::uint32_t value = 0;
    bool used = false;
  };

  bool matches(const Slot& s, std::uint64_t h, const char* data, std::size_t len) const noexcept {
    return s.hash_hi == static_cast<std::uint32_t>(h >> 32) && s.len == len &&
           std::memcmp(arena_.data() + s.offset, data, len) == 0;
  }

  void rehash(std::size_t want) {
    std::size_t cap = 16;
    while (cap < want * 2) cap *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    for (const Slot& s : old) {
      if (!s.used) continue;
      const std::uint64_t h = hash(arena_.data() + s.offset, s.len);
      std::size_t i = h & mask_;
      while (slots_[i].used) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::string arena_;
};

}  // namespace pellorin
