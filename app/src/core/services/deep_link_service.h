// DeepLinkService: opens an AI chat assistant, as its installed application
// when the desktop has a handler for the assistant's link scheme, otherwise
// as its web page.
//
// The answer is true only when something really opened: the launcher's
// answers come from the desktop opener's exit status, and an application
// link that fails falls back to the web page. The application link is
// tried only when the desktop names a handler for the scheme, so a desktop
// without the assistant goes straight to the web page.
//
// Thread safety: a constant service; GUI thread. The future finishes on the
// GUI thread; nothing here waits.
#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>

#include "core/providers/provider_scope.h"

namespace pellorin {

enum class AiApp { chatgpt, claude };

class DeepLinkService {
 public:
  // True when something was opened.
  [[nodiscard]] QFuture<bool> launch(AiApp app) const;

  [[nodiscard]] static QUrl appLink(AiApp app);  // "claude://", "chatgpt://"
  [[nodiscard]] static QUrl webPage(AiApp app);  // the assistant's public chat page
};

// Opens one URL with the platform's launcher; false without a launcher,
// when the launcher throws or its future ends in an exception.
[[nodiscard]] QFuture<bool> openLink(const QUrl& url);

extern const Provider<DeepLinkService> deepLinkServiceProvider;

}  // namespace pellorin
