#include "platform/large_block_return.h"

// First a libc header: only it tells whether this is glibc.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pellorin::host {

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
  // Setting either bar also stops glibc from moving them. The second one
  // gives back the free top of a heap once it is that large, at the free
  // that makes it so: a result's many small pieces are freed on several
  // threads, some after the last explicit trim.
  (void)mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  (void)mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace pellorin::host
