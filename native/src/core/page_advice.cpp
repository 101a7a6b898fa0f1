// The two pieces of advice the engine gives the kernel about its own
// buffers (core/huge_pages.h, core/release_pages.h). Both reach only the
// whole pages inside the buffer: advice must never touch memory that
// belongs to anything else.
#include "core/huge_pages.h"
#include "core/release_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pellorin {
namespace {

#if defined(__linux__)
void advise_whole_pages(void* data, std::size_t bytes, std::uintptr_t page, int advice) noexcept {
  if (data == nullptr || page == 0) return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}
#endif

}  // namespace

void advise_huge_pages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = 2u << 20;
  if (bytes < 2 * kHuge) return;
  advise_whole_pages(data, bytes, kHuge, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void release_pages(char* data, std::size_t bytes) noexcept {
#if defined(__linux__)
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  advise_whole_pages(data, bytes, page, MADV_DONTNEED);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace pellorin
