// advise_huge_pages: asks the kernel to back a large, not yet touched
// buffer with huge pages.
//
//   std::string out;
//   out.reserve(n);
//   advise_huge_pages(out.data(), n);   // before the first write
//
// The first write to each page of a new buffer is a page fault, and for the
// full-size buffers of a large document those faults cost more than the
// work done in them (several times more on virtual machines, where each
// fault is a trip through the hypervisor). With huge pages one fault serves
// 2 MiB instead of 4 KiB. This is advice on one buffer the engine owns: no
// allocator setting of the host process changes, and the buffer is freed
// as usual. Buffers under 4 MiB, and systems without transparent huge
// pages, are left as they are; a refusal is ignored.
//
// Thread safety: any thread.
#pragma once

#include <cstddef>

namespace pellorin {

void advise_huge_pages(void* data, std::size_t bytes) noexcept;

}  // namespace pellorin
