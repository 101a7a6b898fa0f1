// MergeQueue: the priority queue of pending merges in a long BPE word,
// keyed by (rank << 32 | position), smallest first.
//
// Long words are mostly runs (spaces, one letter, digits) in which
// thousands of pairs share a handful of ranks. So the queue keeps one
// bucket of positions per rank and a small heap of the ranks that have
// pending entries: taking the next entry of a rank is O(1) while its
// positions arrive in ascending order, which they do as the merges sweep
// left to right; a bucket that received an out-of-order position is sorted
// once before its next entry is taken.
//
// Thread safety: none; one queue per merge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace pellorin {

class MergeQueue {
 public:
  void reserve(std::size_t n) {
    std::size_t cap = 64;
    while (cap < n / 4) cap *= 2;
    slots_.assign(cap, kFree);
    mask_ = cap - 1;
  }

  void push(std::uint64_t key) {
    const auto rank = static_cast<std::uint32_t>(key >> 32);
    const auto pos = static_cast<std::uint32_t>(key);
    Bucket& b = bucket_for(rank);
    if (b.head < b.pos.size() && pos < b.pos.back()) b.sorted = false;
    b.pos.push_back(pos);
    if (!b.queued) {
      b.queued = true;
      ranks_.push_back(rank);
      std::push_heap(ranks_.begin(), ranks_.end(), std::greater<>{});
    }
    ++size_;
  }

  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }

  // The smallest key; the queue must not be empty.
  std::uint64_t pop() {
    const std::uint32_t rank = ranks_.front();
    Bucket& b = bucket_for(rank);
    if (!b.sorted) {
      std::sort(b.pos.begin() + static_cast<std::ptrdiff_t>(b.head), b.pos.end());
      b.sorted = true;
    }
    const std::uint32_t pos = b.pos[b.head++];
    if (b.head == b.pos.size()) {
      b.pos.clear();
      b.head = 0;
      b.queued = false;
      std::pop_heap(ranks_.begin(), ranks_.end(), std::greater<>{});
      ranks_.pop_back();
    }
    --size_;
    return (std::uint64_t{rank} << 32) | pos;
  }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

  struct Bucket {
    std::uint32_t rank = 0;
    std::vector<std::uint32_t> pos;
    std::size_t head = 0;
    bool sorted = true;
    bool queued = false;
  };

  // The bucket of `rank`, created on first use (open addressing over
  // bucket indices; grows at half load).
  Bucket& bucket_for(std::uint32_t rank) {
    if (slots_.empty()) reserve(0);
    std::size_t i = (rank * 0x9E3779B1u) & mask_;
    while (slots_[i] != kFree) {
      if (buckets_[slots_[i]].rank == rank) return buckets_[slots_[i]];
      i = (i + 1) & mask_;
    }
    if ((buckets_.size() + 1) * 2 > slots_.size()) {
      grow();
      return bucket_for(rank);
    }
    slots_[i] = static_cast<std::uint32_t>(buckets_.size());
    buckets_.push_back(Bucket{rank, {}, 0, true, false});
    return buckets_.back();
  }

  void grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2, kFree);
    slots_.swap(old);
    mask_ = slots_.size() - 1;
    for (std::uint32_t idx = 0; idx < buckets_.size(); ++idx) {
      std::size_t i = (buckets_[idx].rank * 0x9E3779B1u) & mask_;
      while (slots_[i] != kFree) i = (i + 1) & mask_;
      slots_[i] = idx;
    }
  }

  std::vector<Bucket> buckets_;
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
  std::vector<std::uint32_t> ranks_;  // min-heap of ranks with pending entries
  std::size_t size_ = 0;
};

}  // namespace pellorin
