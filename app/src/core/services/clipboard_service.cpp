/*
 * Reaches the system clipboard through the platform-services singleton, which each call looks up
 * again instead of holding. The service itself has no state, and its provider builds it with no
 * arguments.
 */
#include "core/services/clipboard_service.h"

#include <QPromise>

#include "pellorin/app/platform_services.h"

namespace pellorin {

bool ClipboardService::copy(const DocumentText& text) const {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard == nullptr) return false;
  // A UTF-8 text goes to the clipboard as its raw bytes; any other text goes as a decoded QString.
  if (text.isUtf8()) {
    clipboard->setUtf8Text(text.toUtf8());
  } else {
    clipboard->setText(text.toString());
  }
  return true;
}

QFuture<std::optional<QString>> ClipboardService::readText(int timeoutMs) const {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard != nullptr) return clipboard->readText(timeoutMs);
  // With no clipboard, the read still returns a future, already finished with no text. Callers can
  // await both paths the same way.
  QPromise<std::optional<QString>> none;
  none.start();
  none.addResult(std::nullopt);
  none.finish();
  return none.future();
}

const Provider<ClipboardService> clipboardServiceProvider{
    "clipboardServiceProvider", [](ProviderScope&) { return std::make_shared<ClipboardService>(); }};

}  // namespace pellorin
