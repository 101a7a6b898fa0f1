// CommandRunner: starts a desktop helper program (xdg-open, xdg-mime) with
// an argument list (never through a shell) and reports how it ended.
//
// run() returns at once and answers on the GUI thread: the exit code when
// the program ended within the wait; `stillRunning` when it did not
// (xdg-open may stay with the program it opened; it is then left running
// on its own); `failedToStart` when it could not be started. Nothing here
// blocks the GUI thread: a desktop tool may take seconds to answer.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>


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
};

class ProcessCommandRunner final : public CommandRunner {
 public:
  QFuture<CommandResult> run(const QString& program, const QStringList& arguments, int waitMs) override;
};

}  // namespace pellorin::host
