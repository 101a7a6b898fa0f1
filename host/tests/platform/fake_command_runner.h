// A CommandRunner that answers from a script and records what was asked.
#pragma once

#include <QList>
#include <QPromise>

#include "platform/command_runner.h"

namespace pellorin::host::testing {

class FakeCommandRunner final : public CommandRunner {
 public:
  struct Call {
    QString program;
    QStringList arguments;
  };
  QFuture<CommandResult> run(const QString& program, const QStringList& arguments, int) override {
    calls.append({program, arguments});
    QPromise<CommandResult> p;
    p.start();
    p.addResult(result);
    p.finish();
    return p.future();
  }
  CommandResult result{CommandResult::Status::exited, 0, {}};
  QList<Call> calls;
};

}  // namespace pellorin::host::testing
