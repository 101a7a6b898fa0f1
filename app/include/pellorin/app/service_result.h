// ServiceResult<T>: how an app service answers an operation that the user
// can step back from or that can fail. It is exactly one of
//   done(value)      the operation finished; the value holds what it gave
//                    (the document read, the path saved, the folder shared)
//   cancelled()      the user stepped back (closed a dialog, chose
//                    nothing): the caller shows nothing
//   failed(message)  it could not be done; the message is the text for the
//                    user, shown as it stands ("Could not read report.pdf:
//                    ..."). Empty only where nothing said why; the caller
//                    then shows its own text.
//
// Usage:
//   intake.fromSharedPath(path).then(this, [this](const ServiceResult<SourceDocument>& r) {
//     if (r.isDone()) open(r.value());
//     else if (r.isFailed()) showError(r.error());
//   });
//
// A default-constructed result is cancelled: nothing was done and nothing
// went wrong. value() of a result that is not done throws
// std::bad_optional_access instead of reading garbage. Plain values: copy
// them freely across threads. Plain helpers that never involve the user
// (reading a file's bytes) answer with std::expected<T, QString> instead,
// so that their callers need not handle a cancel that cannot happen.
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace pellorin {

template <typename T>
class [[nodiscard]] ServiceResult {
 public:
  enum class State { done, cancelled, failed };

  ServiceResult() = default;

  [[nodiscard]] static ServiceResult done(T value) {
    ServiceResult r;
    r.state_ = State::done;
    r.value_.emplace(std::move(value));
    return r;
  }
  [[nodiscard]] static ServiceResult cancelled() { return {}; }
  [[nodiscard]] static ServiceResult failed(QString message) {
    ServiceResult r;
    r.state_ = State::failed;
    r.error_ = std::move(message);
    return r;
  }

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] bool isDone() const { return state_ == State::done; }
  [[nodiscard]] bool isCancelled() const { return state_ == State::cancelled; }
  [[nodiscard]] bool isFailed() const { return state_ == State::failed; }

  // What the operation gave; throws std::bad_optional_access unless done.
  [[nodiscard]] const T& value() const { return value_.value(); }
  // The user-facing message; empty unless failed.
  [[nodiscard]] const QString& error() const { return error_; }

  friend bool operator==(const ServiceResult&, const ServiceResult&) = default;

 private:
  State state_ = State::cancelled;
  std::optional<T> value_;
  QString error_;
};

}  // namespace pellorin
