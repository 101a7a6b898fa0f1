#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/large_block_allocator.h"
#include "core/release_pages.h"

namespace pellorin {
namespace {

// A list that grows from small blocks into mapped ones and shrinks back
// keeps every element, and each block is freed the way it was taken (a
// mapped block given to operator delete, or the reverse, would crash or
// corrupt the heap under the sanitizers).
TEST(LargeBlockAllocator, ListsGrowAndShrinkAcrossTheLargeSize) {
  using List = std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>>;
  const std::size_t large = LargeBlockAllocator<std::uint64_t>::kLargeBytes / sizeof(std::uint64_t);
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, large - 1, large, 3 * large + 5}) {
    List list;
    for (std::size_t i = 0; i < n; ++i) list.push_back(i * 7919);
    List copy = list;
    list.resize(n / 3);
    list.shrink_to_fit();
    ASSERT_EQ(copy.size(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(copy[i], i * 7919) << n;
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], i * 7919) << n;
  }
}

// Released pages read as zero; the bytes around them, on pages the range
// shares with anything else, are untouched.
TEST(ReleasePages, OnlyWholePagesInsideTheRangeGo) {
  std::string buffer(5u << 20, 'x');
  const std::size_t from = 1000;
  const std::size_t to = (3u << 20) + 1000;
  release_pages(buffer.data() + from, to - from);
  std::size_t zeros = 0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] == 'x') continue;
    ASSERT_EQ(buffer[i], '\0') << i;
    ASSERT_GE(i, from) << "released before the range";
    ASSERT_LT(i, to) << "released past the range";
    ++zeros;
  }
  EXPECT_GT(zeros, 0u);  // whole pages inside were given back
}

}  // namespace
}  // namespace pellorin
