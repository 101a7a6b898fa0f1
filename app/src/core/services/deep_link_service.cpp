#include "core/services/deep_link_service.h"

#include <exception>

#include "pellorin/app/platform_services.h"

namespace pellorin {

QUrl DeepLinkService::appLink(AiApp app) {
  return QUrl(app == AiApp::claude ? QStringLiteral("claude://") : QStringLiteral("chatgpt://"));
}

QUrl DeepLinkService::webPage(AiApp app) {
  return QUrl(app == AiApp::claude ? QStringLiteral("https://claude.ai/new") : QStringLiteral("https://chatgpt.com/"));
}

bool DeepLinkService::launch(AiApp app) const {
  LinkLauncherService* launcher = PlatformServices::instance().linkLauncher();
  if (launcher == nullptr) return false;
  try {
    const QUrl link = appLink(app);
    if (launcher->hasHandler(link.scheme()) && launcher->openUrl(link)) return true;
    return launcher->openUrl(webPage(app));
  } catch (const std::exception&) {
    // A launcher failure counts as not opened; the caller says the text is
    // on the clipboard.
    return false;
  }
}

bool DeepLinkService::launchClaude() const { return launch(AiApp::claude); }
bool DeepLinkService::launchChatGpt() const { return launch(AiApp::chatgpt); }

const Provider<DeepLinkService> deepLinkServiceProvider{
    "deepLinkServiceProvider", [](ProviderScope&) { return std::make_shared<DeepLinkService>(); }};

}  // namespace pellorin
