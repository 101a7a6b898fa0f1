// wipe: overwrites memory that held a document's text before it is given
// back, so that nothing of the document outlives the call that read it.
//
//   wipe(buffer, n);             // n bytes
//   wipe_contents(text);         // a std::string's whole capacity; it stays allocated
//   wipe_and_release(text);      // the same, then its memory goes
//   wipe_and_free(c_string);     // a malloc'ed NUL-terminated string, up to its NUL, then free()
//
// Why: freed memory keeps its bytes until it is used again. Inside the
// process that is the heap a later allocation, a crash report or a core
// dump reads; memory handed back to the system (munmap, MADV_DONTNEED)
// keeps them in physical pages until the kernel gives those out again. A
// memset before free is a dead store the optimiser may drop; these are not.
// A std::string is wiped over its capacity, not its size: a text that
// shrank in place left its old end there (its spare room beyond the size is
// wiped where it is in memory, see wipe_resident).
//
// Cost: one pass of writes over memory that was just used, a few
// milliseconds per 100 MB. Pages already released with release_pages()
// read as zero and must not be wiped again: writing would bring them back.
// (Pages swapped out are not in memory and so not wiped where only the
// pages in memory are.)
//
// Thread safety: any thread, on memory no other thread uses.
#pragma once

#include <cstddef>
#include <string>

namespace pellorin {

void wipe(void* data, std::size_t bytes) noexcept;

// The same for memory that may never have been written (the spare room of
// a large buffer): only its pages that are in memory are wiped, since a
// page never touched holds nothing, and writing zeros to it would only make
// the kernel find it a page. Below 1 MiB, or where the kernel cannot say
// which pages are in memory, everything is wiped.
void wipe_resident(void* data, std::size_t bytes) noexcept;

void wipe_contents(std::string& text) noexcept;

// Leaves `text` empty, without memory of its own.
void wipe_and_release(std::string& text) noexcept;

// NULL is ignored. `text` must come from malloc.
void wipe_and_free(char* text) noexcept;

// Wipes and releases a string when the scope ends, whichever way it ends
// (an error returned early, an exception): for the working texts of a call.
// A string moved away meanwhile leaves nothing to wipe.
class WipeOnExit {
 public:
  explicit WipeOnExit(std::string& text) noexcept : text_(text) {}
  WipeOnExit(const WipeOnExit&) = delete;  // one owner wipes once
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { wipe_and_release(text_); }

 private:
  std::string& text_;
};

}  // namespace pellorin
