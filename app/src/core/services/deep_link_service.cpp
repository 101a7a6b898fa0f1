/*
 * Opens assistant links through the platform's link launcher and turns every launcher failure into
 * a false answer. launch() asks whether the desktop handles the app scheme and opens the app link
 * if so. Otherwise, or when that fails, it opens the web page. The result is delivered through one
 * shared promise.
 */
#include "core/services/deep_link_service.h"

#include <QPromise>

#include <memory>

#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

// A launcher call that throws, or whose future holds an exception, counts
// as "not opened"; the callers say the text is on the clipboard.
template <typename Call>
QFuture<bool> guardedLaunch(Call&& call) {
  QFuture<bool> future;
  try {
    future = std::forward<Call>(call)();
  } catch (...) {
    return QtFuture::makeReadyFuture(false);
  }
  // An exception stored in the future becomes false instead of reaching the caller's
  // continuations.
  return future.onFailed([] { return false; });
}

}  // namespace

QFuture<bool> openLink(const QUrl& url) {
  LinkLauncherService* launcher = PlatformServices::instance().linkLauncher();
  if (launcher == nullptr) return QtFuture::makeReadyFuture(false);
  // The reference capture only has to last until guardedLaunch has called the lambda, which it
  // does before returning.
  return guardedLaunch([&] { return launcher->openUrl(url); });
}

QUrl DeepLinkService::appLink(AiApp app) {
  return QUrl(app == AiApp::claude ? QStringLiteral("claude://") : QStringLiteral("chatgpt://"));
}

QUrl DeepLinkService::webPage(AiApp app) {
  return QUrl(app == AiApp::claude ? QStringLiteral("https://claude.ai/new") : QStringLiteral("https://chatgpt.com/"));
}

QFuture<bool> DeepLinkService::launch(AiApp app) const {
  LinkLauncherService* launcher = PlatformServices::instance().linkLauncher();
  if (launcher == nullptr) return QtFuture::makeReadyFuture(false);
  // Held by shared_ptr so the promise outlives launch() and is finished by whichever continuation
  // ends the chain.
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  auto give = [promise](bool opened) {
    promise->addResult(opened);
    promise->finish();
  };
  auto openWebPage = [app, give] { openLink(webPage(app)).then([give](bool opened) { give(opened); }); };
  const QUrl link = appLink(app);
  guardedLaunch([&] { return launcher->hasHandler(link.scheme()); }).then([link, give, openWebPage](bool handled) {
    if (!handled) return openWebPage();
    openLink(link).then([give, openWebPage](bool opened) {
      if (opened) give(true);
      else openWebPage();
    });
  });
  return promise->future();
}

const Provider<DeepLinkService> deepLinkServiceProvider{
    "deepLinkServiceProvider", [](ProviderScope&) { return std::make_shared<DeepLinkService>(); }};

}  // namespace pellorin
