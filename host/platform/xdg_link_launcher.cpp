/*
 * Answers whether a URL scheme has a default handler by asking xdg-mime, and opens URLs with
 * xdg-open. Both tools run through a CommandRunner whose result futures are mapped to booleans. A
 * runner can be injected; the default constructor uses ProcessCommandRunner.
 */
#include "platform/xdg_link_launcher.h"

#include <QRegularExpression>

namespace pellorin::host {

bool openerSucceeded(const CommandResult& r) {
  // Exit 0 or still running after the wait count as opened; exit 3, a failed start or a crash do
  // not.
  return r.status == CommandResult::Status::stillRunning ||
         (r.status == CommandResult::Status::exited && r.exitCode == 0);
}

XdgLinkLauncher::XdgLinkLauncher(std::shared_ptr<CommandRunner> runner) : runner_(std::move(runner)) {}

XdgLinkLauncher::XdgLinkLauncher() : XdgLinkLauncher(std::make_shared<ProcessCommandRunner>()) {}

QFuture<bool> XdgLinkLauncher::hasHandler(const QString& scheme) {
  // The scheme goes into an argument, never a shell; still, only a plain
  // scheme name is a question worth asking.
  static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
  // "https" passes; "HTTPS", "" or "a b" get a ready false without running anything.
  if (!plain.match(scheme).hasMatch()) return QtFuture::makeReadyFuture(false);
  return runner_
      ->run(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme},
            kQueryWaitMs)
      .then([](const CommandResult& r) {
        // A query still running at its deadline counts as no handler; output such as
        // "viewer.desktop\n" counts once it is trimmed.
        return r.status == CommandResult::Status::exited && r.exitCode == 0 &&
               QString::fromUtf8(r.output).trimmed().endsWith(QLatin1String(".desktop"));
      });
}

QFuture<bool> XdgLinkLauncher::openUrl(const QUrl& url) {
  if (!url.isValid() || url.isEmpty()) return QtFuture::makeReadyFuture(false);
  // The percent-encoded form goes as a single argument.
  return runner_->run(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}, kOpenWaitMs)
      .then([](const CommandResult& r) { return openerSucceeded(r); });
}

}  // namespace pellorin::host
