// LinkLauncherService over the freedesktop tools: a scheme has a handler
// when `xdg-mime query default x-scheme-handler/<scheme>` names a desktop
// entry; URLs open with `xdg-open <url>`.
//
// xdg-open starting proves nothing: for a scheme nothing handles it exits
// with status 3 or 4 a moment later. So openUrl() answers from its exit
// status: 0 is opened, anything else (or no xdg-open) is not. An xdg-open
// still running after the wait stays with the program it started (some
// desktops run the handler in the foreground) and counts as opened.
//
// Both tools run as child processes watched by the event loop; the GUI
// thread never waits for them.
#pragma once

#include <memory>

#include "pellorin/app/platform_services.h"
#include "platform/command_runner.h"

namespace pellorin::host {

class XdgLinkLauncher final : public LinkLauncherService {
 public:
  // How long xdg-open may take to report a failure: it fails within a
  // fraction of a second; only a handler kept in the foreground takes longer.
  static constexpr int kOpenWaitMs = 5000;
  static constexpr int kQueryWaitMs = 2000;

  explicit XdgLinkLauncher(std::shared_ptr<CommandRunner> runner);
  XdgLinkLauncher();  // the process runner

  QFuture<bool> hasHandler(const QString& scheme) override;
  QFuture<bool> openUrl(const QUrl& url) override;

 private:
  std::shared_ptr<CommandRunner> runner_;
};

// Whether a finished opener means the target was opened.
[[nodiscard]] bool openerSucceeded(const CommandResult& result);

}  // namespace pellorin::host
