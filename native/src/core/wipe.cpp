/*
 * Zeroes memory that held text before it is released, through explicit_bzero so the stores are
 * kept. wipe_resident writes the partial pages at each end of a large range in full, and of the
 * whole pages between them only those mincore reports as in memory. The string helpers wipe the
 * used bytes directly and the spare capacity through wipe_resident, then may swap in an empty
 * string.
 */
#include "core/wipe.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pellorin {

void wipe(void* data, std::size_t bytes) noexcept {
  if (data == nullptr || bytes == 0) return;
  // glibc's explicit_bzero is a store the compiler must keep.
  ::explicit_bzero(data, bytes);
}

void wipe_resident(void* data, std::size_t bytes) noexcept {
#if defined(__linux__)
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t kSmall = std::size_t{1} << 20;
  if (data == nullptr || bytes < kSmall || page == 0) {
    wipe(data, bytes);
    return;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // first rounds the start up to a page boundary and last rounds the end down. With 4096-byte
  // pages, start 0x1010 and 0x200000 bytes: first is 0x2000, last is 0x201000, there are 511 whole
  // pages, a 0xff0-byte head and a 0x10-byte tail.
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t last = (start + bytes) & ~(page - 1);
  std::vector<unsigned char> in_core;
  // This function is noexcept, so a failed allocation falls back to wiping everything.
  try {
    in_core.resize((last - first) / page);
  } catch (...) {
    wipe(data, bytes);
    return;
  }
  if (::mincore(reinterpret_cast<void*>(first), last - first, in_core.data()) != 0) {
    wipe(data, bytes);
    return;
  }
  wipe(data, first - start);
  // The low bit of each mincore entry marks a page that is in memory.
  for (std::size_t i = 0; i < in_core.size(); ++i)
    if ((in_core[i] & 1) != 0) wipe(reinterpret_cast<void*>(first + i * page), page);
  wipe(reinterpret_cast<void*>(last), start + bytes - last);
#else
  wipe(data, bytes);
#endif
}

void wipe_contents(std::string& text) noexcept {
  wipe(text.data(), text.size());
  wipe_resident(text.data() + text.size(), text.capacity() - text.size());
}

void wipe_and_release(std::string& text) noexcept {
  wipe_contents(text);
  std::string().swap(text);
}

void wipe_and_free(char* text) noexcept {
  if (text == nullptr) return;
  wipe(text, std::strlen(text));
  std::free(text);
}

}  // namespace pellorin
