#include "core/wavefront.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace pellorin {
namespace {

inline void cpu_relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

class Wavefront {
 public:
  explicit Wavefront(const WavefrontJob& job)
      : job_(job),
        stages_(job.stages),
        slots_(std::max<std::size_t>(job.slots, 1)),
        slot_stage_(slots_, 0),
        slot_busy_(slots_, false),
        stage_next_(stages_, 0),
        stage_busy_(stages_, false) {}

  // Works until every block is stored or a step failed; never throws.
  void run() noexcept {
    std::unique_lock lock(mutex_);
    try {
      loop(lock);
    } catch (...) {
      if (!lock.owns_lock()) lock.lock();
      if (!exception_) exception_ = std::current_exception();
      failed_ = true;
    }
    cv_.notify_all();  // done or failed: nobody waits for work any more
  }

  [[nodiscard]] bool failed() const noexcept { return failed_; }
  void rethrow() const {
    if (exception_) std::rethrow_exception(exception_);
  }

 private:
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  void loop(std::unique_lock<std::mutex>& lock) {
    std::size_t carried = kNoSlot;  // the block this thread just moved on, if any
    while (!failed_) {
      store_finished();
      const std::size_t slot = pick(carried);
      if (slot != kNoSlot) {
        work(slot, lock);
        carried = slot;
        continue;
      }
      carried = kNoSlot;
      if (!exhausted_ && loaded_ - stored_ < slots_) {
        const std::size_t next = loaded_ % slots_;
        if (job_.load(next)) {
          slot_stage_[next] = 0;
          ++loaded_;
          changes_.fetch_add(1, std::memory_order_release);
        } else {
          exhausted_ = true;
        }
        continue;
      }
      if (exhausted_ && stored_ == loaded_) break;
      idle(lock);
    }
  }

  // Blocks that went through every stage go back in order.
  void store_finished() {
    while (stored_ < loaded_ && slot_stage_[stored_ % slots_] == stages_) {
      job_.store(stored_ % slots_);
      ++stored_;
      changes_.fetch_add(1, std::memory_order_release);
    }
  }

  [[nodiscard]] bool unordered(std::size_t stage) const {
    return stage < job_.unordered.size() && job_.unordered[stage];
  }

  [[nodiscard]] bool ready(std::size_t block) const {
    const std::size_t slot = block % slots_;
    const std::size_t stage = slot_stage_[slot];
    if (slot_busy_[slot] || stage >= stages_) return false;
    return unordered(stage) || (!stage_busy_[stage] && stage_next_[stage] == block);
  }

  // The slot whose next step this thread takes: the block it carries, when
  // that block's next stage is free for it (the block is still in this
  // core's cache), else the oldest block whose turn has come, so blocks
  // leave in order early and free their slots. kNoSlot when none is ready.
  [[nodiscard]] std::size_t pick(std::size_t carried) const {
    if (carried != kNoSlot && slot_stage_[carried] < stages_) {
      const std::size_t stage = slot_stage_[carried];
      if (unordered(stage)) return carried;
      const std::size_t block = stage_next_[stage];
      if (!stage_busy_[stage] && block >= stored_ && block < loaded_ && block % slots_ == carried) return carried;
    }
    for (std::size_t block = stored_; block < loaded_; ++block)
      if (ready(block)) return block % slots_;
    return kNoSlot;
  }

  void work(std::size_t slot, std::unique_lock<std::mutex>& lock) {
    const std::size_t stage = slot_stage_[slot];
    const bool ordered = !unordered(stage);
    slot_busy_[slot] = true;
    if (ordered) stage_busy_[stage] = true;
    // Another step may be ready besides this one: hand it to a waiting
    // thread. One wake-up, not one per waiting thread: a step frees at
    // most two others, and this thread takes one of them when it is done.
    if (pick(kNoSlot) != kNoSlot) wake_one();
    lock.unlock();
    bool ok = false;
    try {
      ok = job_.work(stage, slot);
    } catch (...) {
      lock.lock();
      slot_busy_[slot] = false;
      if (ordered) stage_busy_[stage] = false;
      throw;
    }
    lock.lock();
    slot_busy_[slot] = false;
    ++slot_stage_[slot];
    if (ordered) {
      stage_busy_[stage] = false;
      ++stage_next_[stage];
    }
    if (!ok) failed_ = true;
    std::size_t ready_steps = 0;
    for (std::size_t block = stored_; block < loaded_ && ready_steps < 2; ++block)
      if (ready(block)) ++ready_steps;
    if (ready_steps > 1) wake_one();
    changes_.fetch_add(1, std::memory_order_release);
  }

  // Waits for the next change of state. Steps last from tens of
  // microseconds to milliseconds, and falling asleep and being woken cost
  // about as much (more on a virtual machine), so a short spin comes first.
  void idle(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t seen = changes_.load(std::memory_order_acquire);
    lock.unlock();
    for (int spin = 0; spin < 4000; ++spin) {
      if (changes_.load(std::memory_order_acquire) != seen) break;
      cpu_relax();
    }
    lock.lock();
    if (changes_.load(std::memory_order_acquire) != seen || failed_) return;
    ++sleepers_;
    cv_.wait(lock);
    --sleepers_;
  }

  void wake_one() {
    if (sleepers_ > 0) cv_.notify_one();
  }

  const WavefrontJob& job_;
  const std::size_t stages_;
  const std::size_t slots_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::size_t sleepers_ = 0;               // threads in cv_.wait
  std::atomic<std::uint64_t> changes_{0};  // steps finished, for spinning threads to see
  std::vector<std::size_t> slot_stage_;  // next stage of the block in each slot
  std::vector<bool> slot_busy_;
  std::vector<std::size_t> stage_next_;  // next block of each stage
  std::vector<bool> stage_busy_;
  std::size_t loaded_ = 0;  // blocks loaded so far; block b sits in slot b % slots_
  std::size_t stored_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
  std::exception_ptr exception_;
};

}  // namespace

bool run_wavefront(const WavefrontJob& job, unsigned threads) {
  Wavefront wave(job);
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back([&wave] { wave.run(); });
    } catch (const std::system_error&) {
      break;  // fewer hands, same result
    }
  }
  wave.run();
  for (std::thread& t : helpers) t.join();
  wave.rethrow();
  return !wave.failed();
}

unsigned usable_threads(unsigned cap) noexcept {
  unsigned n = std::thread::hardware_concurrency();
#if defined(__linux__)
  // A process limited to some cores (taskset, a container's CPU set) is
  // told of them all by hardware_concurrency.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int allowed = CPU_COUNT(&set);
    if (allowed > 0 && (n == 0 || static_cast<unsigned>(allowed) < n)) n = static_cast<unsigned>(allowed);
  }
#endif
  return std::clamp(n, 1u, std::max(cap, 1u));
}

}  // namespace pellorin
