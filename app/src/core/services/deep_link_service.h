// DeepLinkService: opens an AI chat assistant, as its installed application
// when the desktop has a handler for the assistant's link scheme, otherwise
// as its web page.
//
// On Linux opening "claude://" succeeds as far as the launcher can tell
// even when nothing handles the scheme (xdg-open starts, then fails on its
// own), so the application link is tried only when the desktop names a
// handler for the scheme.
//
// Thread safety: a constant service; GUI thread.
#pragma once

#include <QString>
#include <QUrl>

#include "core/providers/provider_scope.h"

namespace pellorin {

enum class AiApp { chatgpt, claude };

class DeepLinkService {
 public:
  // True when something was opened.
  bool launchClaude() const;
  bool launchChatGpt() const;
  bool launch(AiApp app) const;

  [[nodiscard]] static QUrl appLink(AiApp app);  // "claude://", "chatgpt://"
  [[nodiscard]] static QUrl webPage(AiApp app);  // the assistant's public chat page
};

extern const Provider<DeepLinkService> deepLinkServiceProvider;

}  // namespace pellorin
