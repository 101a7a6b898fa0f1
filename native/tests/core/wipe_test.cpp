#include "core/wipe.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pellorin {
namespace {

bool all_zero(const char* p, std::size_t n) { return std::all_of(p, p + n, [](char c) { return c == 0; }); }

// A string's whole buffer is wiped, not only its current text: an end cut
// off in place still holds the document.
TEST(Wipe, AStringIsWipedOverItsWholeCapacity) {
  struct Case {
    const char* name;
    std::size_t length;  // the text written
    std::size_t kept;    // what is left of it before the wipe
  };
  const Case cases[] = {
      {"short, in the string itself", 12, 12},
      {"heap, whole", 5000, 5000},
      {"heap, cut short in place", 5000, 7},
      {"heap, emptied", 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text(c.length, 'x');
    text.resize(c.kept);
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();
    ASSERT_FALSE(all_zero(buffer, c.length));
    wipe_contents(text);
    EXPECT_EQ(text.data(), buffer) << "the buffer stays";
    EXPECT_EQ(text.size(), c.kept);
    EXPECT_TRUE(all_zero(buffer, capacity));
  }
}

TEST(Wipe, ReleasingLeavesAnEmptyStringWithoutABuffer) {
  std::string text(5000, 'x');
  wipe_and_release(text);
  EXPECT_TRUE(text.empty());
  EXPECT_LT(text.capacity(), 5000u);
  std::string moved_from(5000, 'x');
  std::string taker = std::move(moved_from);
  wipe_and_release(moved_from);  // nothing to wipe, nothing to fail
  EXPECT_EQ(taker.size(), 5000u);
}

TEST(Wipe, RangesAndNull) {
  char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  wipe(bytes + 2, 3);
  EXPECT_EQ(std::string(bytes, 8), std::string("ab\0\0\0fgh", 8));
  wipe(nullptr, 10);
  wipe_and_free(nullptr);
}

// Spare room never written holds nothing: it is left out of memory rather
// than brought in to be zeroed, while every page that was written is wiped,
// the uneven edges included.
TEST(Wipe, ResidentWipesWrittenPagesAndLeavesUntouchedOnesOut) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t pages = 1024;  // 4 MiB with 4 KiB pages: above the small-range cut
  void* map = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  // One written byte must bring in one page, not a huge one.
  (void)::madvise(map, pages * page, MADV_NOHUGEPAGE);
  char* base = static_cast<char*>(map);
  const std::vector<std::size_t> written = {0, 1, 500, 1023};
  for (const std::size_t p : written) std::memset(base + p * page, 'x', page);
  // From the middle of the first page to the middle of the last.
  char* from = base + page / 2;
  const std::size_t bytes = (pages - 1) * page;
  wipe_resident(from, bytes);
  EXPECT_TRUE(all_zero(from, page / 2)) << "the uneven start";
  EXPECT_TRUE(all_zero(base + page, page));
  EXPECT_TRUE(all_zero(base + 500 * page, page));
  EXPECT_TRUE(all_zero(base + 1023 * page, page / 2)) << "the uneven end";
  EXPECT_FALSE(all_zero(base, page / 2)) << "outside the range";
  EXPECT_FALSE(all_zero(base + 1023 * page + page / 2, page / 2)) << "outside the range";
  std::vector<unsigned char> in_core(pages);
  ASSERT_EQ(::mincore(map, pages * page, in_core.data()), 0);
  std::size_t resident = 0;
  for (const unsigned char c : in_core) resident += c & 1;
  EXPECT_EQ(resident, written.size()) << "pages never written stay out of memory";
  ::munmap(map, pages * page);
}

// The working text of a call is wiped however the scope ends.
TEST(Wipe, OnExitWipesWhatIsLeftInTheString) {
  std::string text(5000, 'x');
  {
    const WipeOnExit wiped(text);
    text.append("more");
  }
  EXPECT_TRUE(text.empty());
  std::string taken;
  std::string given(5000, 'y');
  {
    const WipeOnExit wiped(given);
    taken = std::move(given);
  }
  EXPECT_EQ(taken, std::string(5000, 'y')) << "a text moved on belongs to its new owner";
}

}  // namespace
}  // namespace pellorin
