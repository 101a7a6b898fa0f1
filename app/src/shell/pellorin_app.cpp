/*
 * Builds the two window roots. PellorinApp styles the top-level window, then puts a menu bar above
 * a QStackedWidget that a Navigator manages, with the home gate as its base page. It registers the
 * navigator for the application before the menu bar receives it, and adds window persistence and
 * the title only when a window is given. InstantSanitizePopupApp styles its window and holds one
 * instant-sanitize page.
 */
#include "shell/pellorin_app.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "shell/app_router.h"
#include "shell/desktop_menu_shell.h"
#include "shell/desktop_window_service.h"
#include "shell/home_gate.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "shell/window_theme.h"
#include "shell/window_title.h"
#include "core/screens/inspector/inspector_providers.h"

namespace pellorin {

PellorinApp::PellorinApp(ProviderScope& scope, QWidget* window, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pellorinApp"));
  // Parented to the window rather than to this root, so the theme lives as long as the window
  // does.
  theme_ = new WindowTheme(window, scope);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* stack = new QStackedWidget(this);
  gate_ = new HomeGate(scope);
  navigator_ = new Navigator(stack, gate_, AppRouter::buildConfig(), scope);
  setAppNavigator(navigator_);
  // One bar above every page: the column is the menu bar, then the page.
  menus_ = new DesktopMenuShell(scope, nullptr, navigator_, this);
  layout->addWidget(menus_);
  // Stretch 1 gives the page stack all spare height, while the menu bar keeps its own height.
  layout->addWidget(stack, 1);
  if (window != nullptr) {
    DesktopWindowService::ensurePersistence(*window);
    new WindowTitle(*window, scope.read(inspectorProvider), navigator_);
  }
}

InstantSanitizePopupApp::InstantSanitizePopupApp(ProviderScope& scope, QWidget* window, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("instantSanitizePopupApp"));
  new WindowTheme(window, scope);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  page_ = new InstantSanitizePopupPage(scope, this);
  layout->addWidget(page_);
}

}  // namespace pellorin
