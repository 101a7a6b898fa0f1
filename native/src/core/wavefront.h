// run_wavefront: runs a chain of stages over a sequence of blocks on several
// threads, with exactly the results of the single-threaded loop
//
//   while (load(slot)) { for (s = 0; s < stages; ++s) work(s, slot); store(slot); }
//
// Stage s works on block b only after stage s - 1 has finished with block
// b, and (unless it is unordered) after stage s has finished with block
// b - 1; blocks are loaded and
// stored in order. So every stage sees each block exactly as the loop would
// show it, in order, and may carry state from block to block (a numbering,
// a count) without a lock: no two calls of one stage ever overlap.
// Different stages run at once on different blocks, like a row of workers
// along a belt; which thread takes which step is decided as threads come
// free, so stages of uneven cost need no planning.
//
//   WavefrontJob job;
//   job.stages = scans.size();
//   job.slots = 10;                       // blocks in flight, each with its own buffers
//   job.load = [&](std::size_t slot) { ... copy the next block into buffers[slot]; false when none is left };
//   job.work = [&](std::size_t stage, std::size_t slot) -> bool { ... false on failure };
//   job.store = [&](std::size_t slot) { ... write buffers[slot] back };
//   const bool ok = run_wavefront(job, threads);
//
// `load` and `store` run one at a time (under the scheduler's lock), in
// block order; keep them short. `work` runs without the lock. When a
// `work` call fails (returns false or throws), no new work starts, the
// calls under way finish, and run_wavefront returns false or rethrows the
// first exception (blocks already stored stay stored).
//
// Threads: the calling thread works too, with at most threads - 1 helpers,
// all joined before the call returns; helpers that cannot be started are
// done without. A thread with no step ready sleeps.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace pellorin {

struct WavefrontJob {
  std::size_t stages = 0;
  std::size_t slots = 1;  // blocks in flight, at least 1
  // Stages marked true may work on several blocks at once and in any order
  // (each block still goes through the stages in order): work that reads
  // its block alone and carries nothing from block to block. The others
  // (all, when this is empty) take the blocks one at a time, in order.
  std::vector<bool> unordered;
  std::function<bool(std::size_t slot)> load;
  std::function<bool(std::size_t stage, std::size_t slot)> work;
  std::function<void(std::size_t slot)> store;
};

[[nodiscard]] bool run_wavefront(const WavefrontJob& job, unsigned threads);

// The number of threads worth using on this machine: one per core this
// process may run on, at most `cap`, at least 1.
[[nodiscard]] unsigned usable_threads(unsigned cap) noexcept;

}  // namespace pellorin
