// Waits for a future while the calling (GUI) thread keeps serving its event
// queue, so answers that are delivered there can arrive. Fails the test
// instead of hanging when nothing arrives within the time limit.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace pellorin::testing {

inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// The future's result, or nullopt (with a test failure) when it was
// cancelled or did not finish in time.
template <typename T>
std::optional<T> await(QFuture<T> future, int timeoutMs = 60000) {
  if (!spinUntil([&] { return future.isFinished(); }, timeoutMs)) {
    ADD_FAILURE() << "future did not finish within " << timeoutMs << " ms";
    return std::nullopt;
  }
  if (future.isCanceled() || future.resultCount() == 0) {
    ADD_FAILURE() << "future was cancelled";
    return std::nullopt;
  }
  return future.result();
}

}  // namespace pellorin::testing
