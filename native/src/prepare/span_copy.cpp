#include "prepare/span_copy.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/huge_pages.h"

namespace pellorin {
namespace {

// Below this a copy is too short for threads to pay for their start.
constexpr std::size_t kMinPart = 4u << 20;
// More threads gained nothing measurable on an 8-core virtual machine:
// the kernel's page-fault path is shared by them all.
constexpr std::size_t kMaxParts = 4;

}  // namespace

void SpanCopy::add(std::size_t begin, std::size_t end, bool separated) {
  if (!spans_.empty()) {
    Span& last = spans_.back();
    const std::size_t last_end = last.from + last.size;
    // The same bytes the output would get: extend the slice before.
    if (separated && begin == last_end + 2 && text_[last_end] == '\n' && text_[last_end + 1] == '\n') {
      last.size += end - begin + 2;
      size_ += end - begin + 2;
      return;
    }
    if (!separated && begin == last_end) {
      last.size += end - begin;
      size_ += end - begin;
      return;
    }
  }
  if (separated) size_ += 2;
  spans_.push_back({begin, end - begin, size_, separated});
  size_ += end - begin;
}

// Writes output bytes [lo, hi).
void SpanCopy::copy_part(char* out, std::size_t lo, std::size_t hi) const noexcept {
  // The first span whose bytes end after lo.
  auto it = std::partition_point(spans_.begin(), spans_.end(),
                                 [lo](const Span& s) { return s.to + s.size <= lo; });
  for (; it != spans_.end(); ++it) {
    const std::size_t start = it->separated ? it->to - 2 : it->to;
    if (start >= hi) break;
    for (std::size_t i = std::max(start, lo); i < std::min(it->to, hi); ++i) out[i] = '\n';
    const std::size_t a = std::max(it->to, lo);
    const std::size_t b = std::min(it->to + it->size, hi);
    if (a < b) std::memcpy(out + a, text_.data() + it->from + (a - it->to), b - a);
  }
}

std::string SpanCopy::build(std::size_t spare, std::size_t parts) const {
  std::string out;
  out.reserve(size_ + spare);
  advise_huge_pages(out.data(), out.capacity());
  if (parts == 0) {
    parts = 1;
    // (The core count is read from /sys: not worth it for small texts.)
    if (size_ >= 2 * kMinPart) {
      const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
      parts = std::clamp<std::size_t>(size_ / kMinPart, 1, std::min(kMaxParts, cores));
    }
  }
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(1, size_));
  std::vector<std::thread> helpers;
  helpers.reserve(parts - 1);
  out.resize_and_overwrite(size_, [&](char* data, std::size_t n) noexcept {
    const std::size_t step = ((n + parts - 1) / parts + 63) & ~std::size_t{63};
    for (std::size_t p = 1; p < parts && p * step < n; ++p) {
      const std::size_t lo = p * step;
      const std::size_t hi = std::min(n, lo + step);
      try {
        helpers.emplace_back([this, data, lo, hi] { copy_part(data, lo, hi); });
      } catch (...) {
        copy_part(data, lo, hi);  // no thread to be had: copy it here
      }
    }
    copy_part(data, 0, std::min(n, step));
    for (std::thread& t : helpers) t.join();
    return n;
  });
  return out;
}

}  // namespace pellorin
