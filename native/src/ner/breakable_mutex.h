// A mutex that remembers a holder that unwound.
//
//   BreakableMutex m;
//   bool ran = m.run_locked([&] { ... });   // false: broken, nothing ran
//
// When the work passed to run_locked leaves by an exception, the mutex is
// marked broken before it is unlocked: whatever the work was changing may
// be half done, so every later run_locked refuses (returns false without
// running). The mark is never cleared.
//
// Thread safety: any number of threads; one runs at a time.
#pragma once

#include <exception>
#include <mutex>

namespace pellorin {

class BreakableMutex {
 public:
  BreakableMutex() = default;
  // A mutex has an identity; copying one would copy neither the lock nor
  // the meaning of its mark.
  BreakableMutex(const BreakableMutex&) = delete;
  BreakableMutex& operator=(const BreakableMutex&) = delete;

  template <typename Work>
  bool run_locked(Work&& work) {
    std::lock_guard lock(mutex_);
    if (broken_) return false;
    const MarkOnUnwind mark(broken_);
    work();
    return true;
  }

  [[nodiscard]] bool broken() const {
    std::lock_guard lock(mutex_);
    return broken_;
  }

 private:
  class MarkOnUnwind {
   public:
    explicit MarkOnUnwind(bool& broken) : broken_(broken), exceptions_(std::uncaught_exceptions()) {}
    MarkOnUnwind(const MarkOnUnwind&) = delete;
    MarkOnUnwind& operator=(const MarkOnUnwind&) = delete;
    ~MarkOnUnwind() {
      if (std::uncaught_exceptions() > exceptions_) broken_ = true;
    }

   private:
    bool& broken_;
    int exceptions_;
  };

  mutable std::mutex mutex_;
  bool broken_ = false;
};

}  // namespace pellorin
