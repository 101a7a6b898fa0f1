/*
 * Holds the single shared LinkDestinations and opens links through openLink, logging each that
 * fails to open.
 */
#include "features/settings/link_services.h"

#include <QDebug>

#include "core/services/deep_link_service.h"
#include "kit/ui_log.h"

namespace pellorin {

const LinkDestinations& linkDestinations() {
  static const LinkDestinations destinations;
  return destinations;
}

QFuture<bool> LegalUrls::launch(const QUrl& address) {
  // The answer passes through unchanged; only a false one adds the log line.
  return openLink(address).then([address](bool opened) {
    if (!opened) qCWarning(lcUi).noquote() << "Failed to launch URL" << address.toString();
    return opened;
  });
}

QFuture<bool> AppRatingService::rateApp() { return LegalUrls::launch(linkDestinations().reviewPage); }

}  // namespace pellorin
