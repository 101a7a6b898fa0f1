/*
 * Turns settings scene names into the settings screen, opened at a category or with a dialog over
 * it. Most names open the screen through its route and then select a category. The desktop scene
 * instead builds its own SettingsScreen around a hotkey backend with fixed capabilities, and the
 * diagnostics scene first records one error so the page has a log entry. Names not handled here
 * return false, so the caller goes on to routes.
 */
#include "settings_scenes.h"

#include <QFuture>
#include <QHash>
#include <QMainWindow>
#include <QPromise>
#include <QTimer>

#include <functional>

#include "core/services/crash_log_service.h"
#include "features/settings/feedback_dialog.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_tiles.h"
#include "kit/navigator.h"
#include "kit/routes.h"

namespace pellorin {
namespace {

// A host that offers the hot key and paste-back without accessibility yet,
// to show the switch and the banner.
class SceneHotkeyBackend final : public HotkeyBackend {
 public:
  // Every call answers with a ready future, so the desktop page settles at once instead of waiting
  // on a real host.
  QFuture<std::optional<DesktopIntegrationCaps>> start() override {
    return QtFuture::makeReadyFuture(std::optional<DesktopIntegrationCaps>(caps_));
  }
  QFuture<void> setEnabled(bool) override { return QtFuture::makeReadyFuture(); }
  QFuture<DesktopIntegrationCaps> caps() override { return QtFuture::makeReadyFuture(caps_); }
  QFuture<void> requestAccessibility() override { return QtFuture::makeReadyFuture(); }
  bool storedSwitch() const override { return true; }

 private:
  DesktopIntegrationCaps caps_{true, true, false, QStringLiteral("x11")};
};

SettingsScreen* openSettings(Navigator* nav) {
  // Null when there is no navigator, when the route is refused, or when the current page is not a
  // SettingsScreen.
  if (nav == nullptr || !nav->pushNamed(routes::kSettings)) return nullptr;
  return qobject_cast<SettingsScreen*>(nav->currentPage());
}

using C = SettingsScreen::Category;

}  // namespace

bool showSettingsScene(ProviderScope& scope, QMainWindow& window, Navigator* nav, const QString& scene) {
  static const QHash<QString, C> categories{
      {QStringLiteral("settings-rules"), C::rules},       {QStringLiteral("settings-desktop"), C::desktop},
      {QStringLiteral("settings-appearance"), C::appearance}, {QStringLiteral("settings-diagnostics"), C::diagnostics},
      {QStringLiteral("settings-legal"), C::legal},
  };
  if (const auto it = categories.constFind(scene); it != categories.constEnd()) {
    // Without a navigator, the desktop scene falls through to openSettings, which returns null;
    // nothing is shown, yet true is returned.
    if (*it == C::desktop && nav != nullptr) {
      auto* screen = new SettingsScreen(scope, nullptr, [](ProviderScope&) { return std::make_shared<SceneHotkeyBackend>(); });
      nav->push(screen, routes::kSettings);
      screen->selectCategory(*it);
      return true;
    }
    if (*it == C::diagnostics) {
      (void)CrashLogService::processInstance()->recordError(QStringLiteral("StateError: Bad state: No element"));
    }
    if (SettingsScreen* screen = openSettings(nav)) screen->selectCategory(*it);
    return true;
  }
  if (scene == QLatin1String("settings-narrow")) {
    // Only the width changes, to 680 px; the height is kept.
    window.resize(680, window.height());
    openSettings(nav);
    return true;
  }
  if (scene == QLatin1String("settings-ocr")) {
    if (SettingsScreen* screen = openSettings(nav)) {
      if (auto* tile = screen->findChild<settings::OcrLanguagesTile*>()) tile->openDialog();
    }
    return true;
  }
  if (scene == QLatin1String("settings-feedback")) {
    if (SettingsScreen* screen = openSettings(nav)) {
      screen->selectCategory(C::legal);
      // The dialog opens over the legal page, with the issue category chosen.
      settings::FeedbackDialog::show(screen, settings::FeedbackCategory::issue);
    }
    return true;
  }
  if (scene == QLatin1String("settings-licenses")) {
    if (SettingsScreen* screen = openSettings(nav)) {
      screen->selectCategory(C::legal);
      // The row is found by its English label; under any other label the scene shows only the
      // legal page.
      if (auto* row = screen->row(QStringLiteral("Open-source licenses"))) row->click();
    }
    return true;
  }
  return false;
}

}  // namespace pellorin
