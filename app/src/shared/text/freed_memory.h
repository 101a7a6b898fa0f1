// giveBackFreedMemory: returns the memory that the C library keeps after a
// free, in every thread's heap, to the system. Long texts are made and
// dropped on workers, and without this the program's resident size stays
// at its peak after the result is gone. A no-op on other C libraries.
// Costs a walk over the free lists: call it after a large release, not in
// a loop. Any thread (the GUI thread's callers run it on a worker).
#pragma once

namespace pellorin {

void giveBackFreedMemory();

}  // namespace pellorin
