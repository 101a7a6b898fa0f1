// MergeQueue: the priority queue of pending merges in a long BPE word,
// keyed by (rank << 32 | position), smallest first.
//
// In a well-formed vocabulary a merge only creates pairs of higher rank
// than its own, so the keys taken out never decrease. That makes a radix
// heap possible, several times faster than a binary heap on the long runs
// where this queue matters. Vocabularies are not bound to that rule, so a
// key below the last one taken moves everything into a binary heap, which
// keeps the order exact either way.
//
// Thread safety: none; one queue per merge.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace pellorin {

class MergeQueue {
 public:
  void reserve(std::size_t n) { buckets_[0].reserve(n); }

  void push(std::uint64_t key) {
    if (binary_) {
      heap_.push_back(key);
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
      return;
    }
    if (key < last_) {
      to_binary();
      push(key);
      return;
    }
    buckets_[bucket_of(key)].push_back(key);
    ++size_;
  }

  [[nodiscard]] bool empty() const noexcept { return binary_ ? heap_.empty() : size_ == 0; }

  // The smallest key; the queue must not be empty.
  std::uint64_t pop() {
    if (binary_) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
      const std::uint64_t k = heap_.back();
      heap_.pop_back();
      return k;
    }
    if (buckets_[0].empty()) {
      std::size_t b = 1;
      while (buckets_[b].empty()) ++b;
      std::vector<std::uint64_t>& from = buckets_[b];
      last_ = *std::min_element(from.begin(), from.end());
      for (const std::uint64_t k : from) buckets_[bucket_of(k)].push_back(k);
      from.clear();
    }
    --size_;
    const std::uint64_t k = buckets_[0].back();
    buckets_[0].pop_back();
    return k;
  }

 private:
  std::size_t bucket_of(std::uint64_t key) const noexcept {
    return key == last_ ? 0 : 64 - static_cast<std::size_t>(std::countl_zero(key ^ last_));
  }

  void to_binary() {
    binary_ = true;
    for (auto& b : buckets_) {
      heap_.insert(heap_.end(), b.begin(), b.end());
      b.clear();
    }
    std::make_heap(heap_.begin(), heap_.end(), std::greater<>{});
  }

  std::array<std::vector<std::uint64_t>, 65> buckets_;
  std::uint64_t last_ = 0;
  std::size_t size_ = 0;
  bool binary_ = false;
  std::vector<std::uint64_t> heap_;
};

}  // namespace pellorin
