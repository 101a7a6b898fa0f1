// The engine's one-time set-up: every catalogue pattern compiled (and
// JIT-compiled) and the Unicode normalisation data loaded.
//
// Both are made lazily by the first call that needs them, once per process.
// That cost (tens of milliseconds, mostly page faults of new code and data)
// landed in the first document a user opened, so the engine starts this
// work on a thread of its own as soon as it is loaded (engine_warm_up.cpp);
// a call that arrives before it is done finishes the piece it needs itself,
// under the same once-only guards.
//
// Thread safety: any thread, any number of times; later calls return at
// once.
#pragma once

namespace pellorin {

void warm_up_engine();

}  // namespace pellorin
