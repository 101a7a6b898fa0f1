// LargeBlockAllocator: a standard allocator whose large blocks are mapped
// straight from the system and unmapped when freed; small ones come from
// operator new as usual.
//
//   std::vector<Item, LargeBlockAllocator<Item>> items;
//
// Why: the engine's big working lists (the findings of a long text and
// their lookup tables, hundreds of thousands of entries) grow on worker
// threads and are freed before the call returns. From malloc they land in
// the workers' arenas, which keep freed memory resident for those threads'
// later use: the process would still hold it while it copies out the
// results, on top of them. A mapped block goes back to the system when it
// is freed. Blocks are large from 1 MiB; the growth of such a list makes
// few of them, so the system calls cost nothing next to filling them.
//
// Stateless: all instances are equal. Thread safety: any thread.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pellorin {

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  static constexpr std::size_t kLargeBytes = std::size_t{1} << 20;

  LargeBlockAllocator() noexcept = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  [[nodiscard]] T* allocate(std::size_t n) {
#if defined(__linux__)
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) >= kLargeBytes) {
      void* p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
#endif
    return std::allocator<T>().allocate(n);
  }

  void deallocate(T* p, std::size_t n) noexcept {
#if defined(__linux__)
    if (n * sizeof(T) >= kLargeBytes) {
      ::munmap(p, n * sizeof(T));
      return;
    }
#endif
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace pellorin
