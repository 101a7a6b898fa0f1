// Keeps a crashing process from leaving a core dump: its memory holds the
// documents it reads, personal data and all.
//
//   int main(...) { pellorin::disable_core_dumps(); ... }
//
// Call it first thing in main(), before any document is read. Both
// switches are needed: a core size limit of 0 stops the kernel writing a
// core file, but a core pattern that pipes to a collector (systemd-coredump,
// apport) is not bound by it; a process that is not dumpable gets no core
// either way, and other programs of the same user cannot attach to it or
// read its memory through /proc. A program started later from this process
// inherits the size limit; exec() makes it dumpable again, so a helper
// program calls this itself.
//
// Returns true when both took effect. Thread-safe (two system calls).
#pragma once

#include <sys/prctl.h>
#include <sys/resource.h>

namespace pellorin {

inline bool disable_core_dumps() noexcept {
  const rlimit none{0, 0};
  const bool no_core_size = ::setrlimit(RLIMIT_CORE, &none) == 0;
  const bool not_dumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  return no_core_size && not_dumpable;
}

}  // namespace pellorin
