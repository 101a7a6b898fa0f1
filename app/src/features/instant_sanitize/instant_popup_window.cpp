#include "features/instant_sanitize/instant_popup_window.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "pellorin/app/platform_services.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

void applyInstantPopupWindow(QMainWindow& window) {
  const auto* page = window.findChild<InstantSanitizePopupPage*>();
  if (page == nullptr || page->launchArgument() != QLatin1String(kInstantPopupArgument)) return;
  window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  window.setWindowTitle(l10n().instantTitle());
  window.setMinimumSize(380, 320);
  window.resize(460, 430);
  window.winId();  // the native window, so the window services can act on it
  QWindow* handle = window.windowHandle();
  WindowManagerService* wm = PlatformServices::instance().windowManager();
  if (wm != nullptr && handle != nullptr) {
    wm->setAlwaysOnTop(handle, true);
    wm->center(handle);
  }
  // Shown as a widget (so the widget knows it is visible), then raised and
  // focused by the window service, which also keeps it off the task bar.
  window.show();
  if (wm != nullptr && handle != nullptr) {
    wm->show(handle);
  } else {
    window.raise();
  }
  window.activateWindow();
}

void configureInstantPopupWindow(QMainWindow& window) {
  QPointer<QMainWindow> target(&window);
  QTimer::singleShot(0, &window, [target] {
    if (!target) return;
    auto* page = target->findChild<InstantSanitizePopupPage*>();
    if (page == nullptr || page->payload()) return applyInstantPopupWindow(*target);
    // The first result comes as a message after the window was made: show
    // the window with it, never empty first.
    QObject::connect(
        page, &InstantSanitizePopupPage::payloadShown, target,
        [target] {
          if (target) applyInstantPopupWindow(*target);
        },
        Qt::SingleShotConnection);
  });
}

}  // namespace pellorin
