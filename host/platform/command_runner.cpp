/*
 * Runs a program without blocking and settles one shared promise with whichever outcome comes
 * first: a failure to start, an exit, or the end of the waitMs timer.
 */
#include "platform/command_runner.h"

#include <QProcess>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace pellorin::host {

QFuture<CommandResult> ProcessCommandRunner::run(const QString& program, const QStringList& arguments, int waitMs) {
  auto promise = std::make_shared<QPromise<CommandResult>>();
  promise->start();
  // Later outcomes are ignored, so an exit after the timer fired still deletes the process but
  // leaves the stillRunning answer unchanged.
  auto give = [promise](CommandResult r) {
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(r));
    promise->finish();
  };
  auto* process = new QProcess();
  process->setProgram(program);
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, process, [process, give](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      give({CommandResult::Status::failedToStart, -1, {}});
      process->deleteLater();
    }
  });
  QObject::connect(process, &QProcess::finished, process, [process, give](int code, QProcess::ExitStatus status) {
    give({CommandResult::Status::exited, status == QProcess::NormalExit ? code : -1, process->readAllStandardOutput()});
    process->deleteLater();
  });
  // The timer's context is the process, so the timer is dropped along with a process already
  // deleted after it ended or failed to start.
  QTimer::singleShot(waitMs, process, [give] { give({CommandResult::Status::stillRunning, -1, {}}); });
  process->start();
  return promise->future();
}

}  // namespace pellorin::host
