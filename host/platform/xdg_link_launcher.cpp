#include "platform/xdg_link_launcher.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace pellorin::host {

XdgLinkLauncher::XdgLinkLauncher(std::shared_ptr<CommandRunner> runner, UrlOpener opener)
    : runner_(std::move(runner)), opener_(std::move(opener)) {}

XdgLinkLauncher::XdgLinkLauncher()
    : XdgLinkLauncher(std::make_shared<ProcessCommandRunner>(),
                      [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

bool XdgLinkLauncher::hasHandler(const QString& scheme) const {
  // The scheme goes into an argument, never a shell; still, only a plain
  // scheme name is a question worth asking.
  static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
  if (!plain.match(scheme).hasMatch()) return false;
  const CommandResult r = runner_->runSync(
      QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                   QStringLiteral("x-scheme-handler/") + scheme},
      2000);
  return r.status == CommandResult::Status::exited && r.exitCode == 0 &&
         QString::fromUtf8(r.output).trimmed().endsWith(QLatin1String(".desktop"));
}

bool XdgLinkLauncher::openUrl(const QUrl& url) { return url.isValid() && opener_(url); }

}  // namespace pellorin::host
