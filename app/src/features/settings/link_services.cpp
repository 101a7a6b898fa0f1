#include "features/settings/link_services.h"

#include <QDebug>

#include <exception>

#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

bool launchUrl(const QUrl& address) {
  try {
    LinkLauncherService* launcher = activeLinkLauncher();
    if (launcher == nullptr) {
      qWarning().noquote() << "Failed to launch URL" << address.toString() << ": no link launcher";
      return false;
    }
    return launcher->openUrl(address);
  } catch (const std::exception& e) {
    qWarning().noquote() << "Failed to launch URL" << address.toString() + QStringLiteral(":") << e.what();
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
    qWarning() << "Failed to open app rating: unknown error";
    return false;
  }
}

bool LegalUrls::launch(const QUrl& address) { return launchUrl(address); }

}  // namespace pellorin
