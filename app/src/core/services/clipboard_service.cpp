#include "core/services/clipboard_service.h"

#include <QPromise>

#include "pellorin/app/platform_services.h"

namespace pellorin {

bool ClipboardService::copy(const QString& text) const {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(text);
  return true;
}

QFuture<std::optional<QString>> ClipboardService::readText(int timeoutMs) const {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard != nullptr) return clipboard->readText(timeoutMs);
  QPromise<std::optional<QString>> none;
  none.start();
  none.addResult(std::nullopt);
  none.finish();
  return none.future();
}

const Provider<ClipboardService> clipboardServiceProvider{
    "clipboardServiceProvider", [](ProviderScope&) { return std::make_shared<ClipboardService>(); }};

}  // namespace pellorin
