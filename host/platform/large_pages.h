// Large pages for the big buffers of a long document.
//
// A long document passes through several buffers of its own size (the
// file, its text, the engine's copies, the result), each of them fresh
// memory. The kernel fills fresh memory one 4 KiB page at a time, one fault
// per page; on a virtual machine that costs a few milliseconds per
// megabyte, more than the work done in the buffer, and it is most of the
// wait for a result of tens of megabytes. glibc's allocator can ask for
// transparent huge pages (2 MiB, one fault each) for its large blocks, but
// it reads that choice, the tunable glibc.malloc.hugetlb, only from the
// environment as the program starts. So the program starts itself again,
// once, with the tunable set.
//
//   int main(int argc, char** argv) { pellorin::host::restartWithLargePages(argv); ... }
//
// Call it first thing in main(), before any thread starts. It returns when
// the program runs with the tunable (the two variables are then taken out
// of the environment, so that the programs this one starts get the
// environment the user gave it), when the user set glibc tunables of their
// own (those are left as they are), or when the restart failed (the program
// runs on without large pages).
#pragma once

namespace pellorin::host {

enum class LargePagesStep {
  restart,  // set the tunable and start again
  forget,   // this is the restarted program: clear what the restart set
  none,     // leave the environment alone
};

// `tunables`: the value of GLIBC_TUNABLES, null when unset; `restarted`:
// the marker the restart sets is present.
[[nodiscard]] LargePagesStep largePagesStep(const char* tunables, bool restarted);

void restartWithLargePages(char** argv);

}  // namespace pellorin::host
