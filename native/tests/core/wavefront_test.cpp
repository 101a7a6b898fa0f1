/*
 * Tests for run_wavefront, which takes a WavefrontJob of stage and slot counts plus load, work and
 * store callbacks, and a thread count. Recorder keeps, for each slot, which block it holds and how
 * many stages that block has passed; load hands out blocks 0, 1, 2… until all are given, work
 * checks the stage order and counts overlap, and store logs the order blocks come back in. check()
 * runs after the call and compares those logs with the single-threaded result. The other tests
 * cover a step returning false, an exception in a step, and the usable_threads cap.
 */
#include "core/wavefront.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pellorin {
namespace {

// Records what the scheduler does and checks it against the single-threaded
// loop: each stage takes the blocks in order, each block the stages in
// order, no stage runs twice at once, blocks come back in order and whole.
class Recorder {
 public:
  // `unordered`: the stages that may take several blocks at once.
  Recorder(std::size_t stages, std::size_t blocks, std::size_t slots, std::vector<bool> unordered = {})
      : stages_(stages), blocks_(blocks), slot_block_(slots), slot_stage_(slots), stage_seen_(stages),
        stage_running_(stages), unordered_(std::move(unordered)) {
    // An empty or short `unordered` is padded with false, so every stage not named is ordered.
    unordered_.resize(stages, false);
  }

  // The callbacks capture `this`, so the Recorder must outlive the run; `slots` here may differ
  // from the size the per-slot vectors were given.
  WavefrontJob job(std::size_t slots) {
    WavefrontJob j;
    j.stages = stages_;
    j.slots = slots;
    j.unordered = unordered_;
    j.load = [this](std::size_t slot) {
      // Once every block has been handed out, load answers false; a reused slot starts its new
      // block at stage 0.
      if (loaded_ == blocks_) return false;
      slot_block_[slot] = loaded_++;
      slot_stage_[slot] = 0;
      return true;
    };
    j.work = [this](std::size_t stage, std::size_t slot) { return work(stage, slot); };
    j.store = [this](std::size_t slot) {
      // With zero stages a block counts as finished at once, because slot_stage_ starts at 0,
      // which equals stages_.
      if (slot_stage_[slot] != stages_) fault("block stored before its last stage");
      stored_.push_back(slot_block_[slot]);
    };
    return j;
  }

  void check() const {
    EXPECT_EQ(faults_, std::vector<std::string>{});
    std::vector<std::size_t> all(blocks_);
    for (std::size_t b = 0; b < blocks_; ++b) all[b] = b;
    EXPECT_EQ(stored_, all);
    for (std::size_t s = 0; s < stages_; ++s) {
      std::vector<std::size_t> seen = stage_seen_[s];
      if (unordered_[s]) std::sort(seen.begin(), seen.end());  // every block once, in any order
      EXPECT_EQ(seen, all) << "stage " << s;
    }
  }

 private:
  // Unordered stages can run on several threads at once, so their shared log is written under the
  // mutex and the overlap check is skipped; ordered stages write their log without a lock.
  bool work(std::size_t stage, std::size_t slot) {
    if (unordered_[stage]) {
      if (slot_stage_[slot] != stage) fault("block " + std::to_string(slot_block_[slot]) + " skipped a stage");
      {
        const std::scoped_lock lock(mutex_);
        stage_seen_[stage].push_back(slot_block_[slot]);
      }
      std::atomic<std::size_t> count{0};
      for (std::size_t i = 0; i < 20000; ++i) count.fetch_add(1, std::memory_order_relaxed);
      ++slot_stage_[slot];
      return true;
    }
    // exchange returns the old flag, so a true result means another thread is inside the same
    // ordered stage.
    if (stage_running_[stage].exchange(true)) fault("stage " + std::to_string(stage) + " ran twice at once");
    if (slot_stage_[slot] != stage) fault("block " + std::to_string(slot_block_[slot]) + " skipped a stage");
    stage_seen_[stage].push_back(slot_block_[slot]);
    // Uneven work, so threads overtake one another.
    const std::size_t spin = (slot_block_[slot] * 7 + stage * 13) % 5 * 2000;
    std::atomic<std::size_t> count{0};
    for (std::size_t i = 0; i < spin; ++i) count.fetch_add(1, std::memory_order_relaxed);
    ++slot_stage_[slot];
    // The flag is cleared only after the block's progress is counted, so the next block's skip
    // check sees it.
    stage_running_[stage].store(false);
    return true;
  }

  void fault(std::string what) {
    const std::scoped_lock lock(mutex_);
    faults_.push_back(std::move(what));
  }

  std::size_t stages_, blocks_;
  std::size_t loaded_ = 0;
  // slot_block_ maps a slot to the block it holds; slot_stage_ is the next stage that block must
  // enter.
  std::vector<std::size_t> slot_block_, slot_stage_;
  std::vector<std::vector<std::size_t>> stage_seen_;  // each written by one stage at a time
  std::vector<std::atomic<bool>> stage_running_;
  std::vector<std::size_t> stored_;
  std::vector<bool> unordered_;
  std::mutex mutex_;
  std::vector<std::string> faults_;
};

TEST(Wavefront, EveryStageSeesEveryBlockInOrder) {
  struct Case {
    std::size_t stages, blocks, slots;
    unsigned threads;
  };
  // The cases include zero stages, zero blocks, more slots than blocks, and more threads than
  // slots.
  const Case cases[] = {
      {1, 1, 1, 1},   {5, 40, 3, 1},  {5, 40, 1, 4},   {27, 80, 10, 8}, {27, 3, 10, 8},
      {2, 100, 2, 8}, {40, 16, 6, 4}, {0, 10, 2, 4},   {3, 0, 2, 4},    {8, 64, 64, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages, " + std::to_string(c.blocks) + " blocks, " +
                 std::to_string(c.slots) + " slots, " + std::to_string(c.threads) + " threads");
    // The per-slot vectors get at least one entry even if a case asks for zero slots.
    Recorder r(c.stages, c.blocks, std::max<std::size_t>(c.slots, 1));
    EXPECT_TRUE(run_wavefront(r.job(c.slots), c.threads));
    r.check();
  }
}

TEST(Wavefront, UnorderedStagesTakeBlocksSideBySide) {
  // A costly search stage, unordered, before each cheap ordered one, as
  // the scans of a text run: the ordered stages still see the blocks in
  // order, and every block goes through every stage in turn.
  struct Case {
    std::size_t stages, blocks, slots;
    unsigned threads;
  };
  const Case cases[] = {{2, 40, 6, 4}, {10, 60, 10, 8}, {6, 30, 1, 4}, {4, 20, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages, " + std::to_string(c.blocks) + " blocks, " +
                 std::to_string(c.slots) + " slots, " + std::to_string(c.threads) + " threads");
    std::vector<bool> unordered(c.stages);
    // Even stages are unordered: with 2 stages, stage 0 takes blocks side by side and stage 1 is
    // ordered.
    for (std::size_t s = 0; s < c.stages; s += 2) unordered[s] = true;
    Recorder r(c.stages, c.blocks, c.slots, unordered);
    EXPECT_TRUE(run_wavefront(r.job(c.slots), c.threads));
    r.check();
  }
}

TEST(Wavefront, AFailedStepStopsTheRunAndKeepsTheBlocksAlreadyStored) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::vector<std::size_t> slot_block(4);
    std::size_t loaded = 0;
    std::vector<std::size_t> stored;
    std::atomic<std::size_t> after_failure{0};
    std::atomic<bool> failed{false};
    WavefrontJob job;
    job.stages = 6;
    job.slots = 4;
    job.load = [&](std::size_t slot) {
      if (loaded == 50) return false;
      slot_block[slot] = loaded++;
      return true;
    };
    job.work = [&](std::size_t stage, std::size_t slot) {
      // Counts every step that begins after the failure flag is set.
      if (failed) ++after_failure;
      // Block 20 fails at stage 3; it is never stored, so at most blocks 0 to 19 come back, in
      // order.
      if (stage == 3 && slot_block[slot] == 20) {
        failed = true;
        return false;
      }
      return true;
    };
    job.store = [&](std::size_t slot) { stored.push_back(slot_block[slot]); };
    EXPECT_FALSE(run_wavefront(job, threads));
    ASSERT_LE(stored.size(), 20u);
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], i);
    // Steps already under way may finish; none starts later (a few at most).
    EXPECT_LE(after_failure.load(), threads);
  }
}

TEST(Wavefront, AnExceptionInAStepReachesTheCaller) {
  std::size_t loaded = 0;
  WavefrontJob job;
  job.stages = 3;
  job.slots = 2;
  job.load = [&](std::size_t) { return loaded++ < 10; };
  job.work = [&](std::size_t stage, std::size_t) -> bool {
    // The throw comes from the last stage, after earlier stages have already run on other threads.
    if (stage == 2) throw std::runtime_error("out of room");
    return true;
  };
  job.store = [](std::size_t) {};
  EXPECT_THROW((void)run_wavefront(job, 4), std::runtime_error);
}

TEST(Wavefront, UsableThreadsStaysWithinTheCap) {
  EXPECT_EQ(usable_threads(1), 1u);
  EXPECT_GE(usable_threads(8), 1u);
  EXPECT_LE(usable_threads(8), 8u);
  // hardware_concurrency may return 0, hence the max with 1.
  EXPECT_LE(usable_threads(8), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace pellorin
