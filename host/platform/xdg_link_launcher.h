// LinkLauncherService over the freedesktop tools: a scheme has a handler
// when `xdg-mime query default x-scheme-handler/<scheme>` names a desktop
// entry; URLs open through QDesktopServices (xdg-open underneath).
//
// QDesktopServices::openUrl answers true as soon as xdg-open started, even
// for a scheme nothing handles, so only hasHandler() tells whether an
// application link can work.
#pragma once

#include <functional>
#include <memory>

#include "pellorin/app/platform_services.h"
#include "platform/command_runner.h"

namespace pellorin::host {

class XdgLinkLauncher final : public LinkLauncherService {
 public:
  using UrlOpener = std::function<bool(const QUrl&)>;
  XdgLinkLauncher(std::shared_ptr<CommandRunner> runner, UrlOpener opener);
  XdgLinkLauncher();  // the process runner and QDesktopServices

  bool hasHandler(const QString& scheme) const override;
  bool openUrl(const QUrl& url) override;

 private:
  std::shared_ptr<CommandRunner> runner_;
  UrlOpener opener_;
};

}  // namespace pellorin::host
