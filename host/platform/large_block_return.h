// Large blocks go back to the system as soon as they are freed.
//
// glibc's allocator maps a block of its own for large requests and unmaps
// it on free, but it raises that size bar each time such a block is freed,
// up to 32 MiB. After the first long document, the texts of a document of
// a few tens of megabytes (its file, its result, the engine's copies) are
// then carved from the heap instead, and when the result is discarded the
// memory stays with the process: after Back from a 20 MB text the program
// held about 40 MB more than before it opened the file. A fixed bar keeps
// every such block a mapping of its own, freed at once.
//
// Call it once at start, before the first document.
#pragma once

namespace pellorin::host {

inline constexpr int kLargeBlockBytes = 4 << 20;

void returnLargeBlocksOnFree();

}  // namespace pellorin::host
