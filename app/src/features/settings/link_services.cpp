#include "features/settings/link_services.h"

#include <QDebug>

#include <exception>

#include "core/errors/exception_message.h"
#include "pellorin/app/platform_services.h"
#include "shell/ui_log.h"

namespace pellorin {
namespace {

bool launchUrl(const QUrl& address) {
  try {
    LinkLauncherService* launcher = activeLinkLauncher();
    if (launcher == nullptr) {
      qCWarning(lcUi).noquote() << "Failed to launch URL" << address.toString() << ": no link launcher";
      return false;
    }
    return launcher->openUrl(address);
  } catch (const std::exception& e) {
    qCWarning(lcUi).noquote() << "Failed to launch URL" << address.toString() + QStringLiteral(":") << exceptionMessage(e);
    return false;
  }
}

}  // namespace

const LinkDestinations& linkDestinations() {
  static const LinkDestinations destinations;
  return destinations;
}

LinkLauncherService* activeLinkLauncher() {
  return PlatformServices::instance().linkLauncher();
}

bool AppRatingService::rateApp() {
  try {
    return launchUrl(linkDestinations().reviewPage);
  } catch (...) {
    qCWarning(lcUi) << "Failed to open app rating: unknown error";
    return false;
  }
}

bool LegalUrls::launch(const QUrl& address) { return launchUrl(address); }

}  // namespace pellorin
