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

// Returns once the set-up is done: waits for the load-time thread, or does
// the set-up here when there is none. For measurements that keep the set-up
// apart from the first call, as a user meets it when the application has
// loaded the engine a moment before the first document.
void wait_for_engine_warm_up();

}  // namespace pellorin
