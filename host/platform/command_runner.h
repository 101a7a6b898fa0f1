// CommandRunner: starts a desktop helper program (xdg-open, xdg-mime) with
// an argument list (never through a shell) and reports how it ended.
//
// run() answers on the GUI thread: the exit code when the program ended
// within the wait; `stillRunning` when it did not (xdg-open may stay with
// the program it opened; it is then left running on its own); `failedToStart`
// when it could not be started. runSync() waits at most `timeoutMs` and is
// for quick queries only.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>

namespace pellorin::host {

struct CommandResult {
  enum class Status { exited, stillRunning, failedToStart };
  Status status = Status::failedToStart;
  int exitCode = -1;
  QByteArray output;  // standard output
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  [[nodiscard]] virtual QFuture<CommandResult> run(const QString& program, const QStringList& arguments,
                                                   int waitMs) = 0;
  [[nodiscard]] virtual CommandResult runSync(const QString& program, const QStringList& arguments,
                                              int timeoutMs) = 0;
};

class ProcessCommandRunner final : public CommandRunner {
 public:
  QFuture<CommandResult> run(const QString& program, const QStringList& arguments, int waitMs) override;
  CommandResult runSync(const QString& program, const QStringList& arguments, int timeoutMs) override;
};

}  // namespace pellorin::host
