// Where the settings' outside links lead, and the two small services that
// open them: AppRatingService (the review page) and LegalUrls (terms and
// privacy). Nothing is sent by the application: the browser or the mail
// program does the rest.
//
// Linux has no store review page: the review address is the product site's
// download page with action=write-review, opened like any other link.
//
// Both services answer false instead of throwing and write one
// developer-log line for a link that did not open. GUI thread; the
// answers come from the desktop opener's exit status, so they arrive later.
#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>

namespace pellorin {

struct LinkDestinations {
  QString supportAddress = QStringLiteral("support@pellorin.app");
  QUrl reviewPage = QUrl(QStringLiteral("https://pellorin.app/download?action=write-review"));
  QUrl termsPage = QUrl(QStringLiteral("https://pellorin.app/terms"));
  QUrl privacyPage = QUrl(QStringLiteral("https://pellorin.app/privacy"));
};
// The application's destinations.
[[nodiscard]] const LinkDestinations& linkDestinations();

class AppRatingService {
 public:
  // True when the review page opened.
  static QFuture<bool> rateApp();
};

class LegalUrls {
 public:
  // The launcher's answer; false without a launcher or on failure.
  static QFuture<bool> launch(const QUrl& address);
};

}  // namespace pellorin
