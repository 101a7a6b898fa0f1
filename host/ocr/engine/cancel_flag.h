// CancelFlag: how a recognition learns that nobody waits for it any more
// (the window closed, the program quits). It reads an int that another
// thread sets, so that the same flag can cross the engine module's C
// interface; the owner sets it with std::atomic_ref<int>(flag).store(1).
#pragma once

namespace pellorin::ocr {

class CancelFlag {
 public:
  CancelFlag() = default;
  explicit CancelFlag(const int* flag) : flag_(flag) {}
  [[nodiscard]] bool raised() const { return flag_ && __atomic_load_n(flag_, __ATOMIC_RELAXED) != 0; }

 private:
  const int* flag_ = nullptr;
};

}  // namespace pellorin::ocr
