// release_pages: hands the memory pages of a buffer's consumed part back to
// the system while the buffer itself stays allocated.
//
//   std::string big = ...;
//   copy big[0, n) elsewhere;
//   release_pages(big.data(), n);   // its pages no longer count as resident
//
// For a large text copied into a new buffer at the end of a call: released
// slice by slice as it is copied, the old and the new copy are never both
// resident, so the text is not held twice at the peak. Only whole pages
// inside the range are released (a page it shares with anything else is
// left alone). Afterwards the released bytes read as zero, which is also
// why nothing of a document lingers in them; the buffer is freed as usual.
// Elsewhere than Linux it does nothing.
//
// Thread safety: any thread, on a buffer no other thread uses.
#pragma once

#include <cstddef>

namespace pellorin {

void release_pages(char* data, std::size_t bytes) noexcept;

}  // namespace pellorin
