/*
 * Decides what the main window shows for a screenshot scene name. showScreenshotScene tries, in
 * order: the inspector, batch and instant-sanitize scene sets; the settings-screenshot table; the
 * extra scenes here; showSettingsScene; and finally the name as a Navigator route. Before any of
 * that, every scene except "boot" and "onboarding" forces the onboarding status to completed, so
 * the introduction never covers it. Menu and dialog scenes open on short timers, after the scene
 * has settled, and well inside the 700 ms wait that screenshot.cpp leaves before it takes the
 * picture.
 */
#include "screenshot_scenes.h"

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <QLabel>
#include <QVBoxLayout>

#include <functional>

#include "batch_screenshot_scenes.h"
#include "kit/l10n/app_localizations.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "inspector_screenshot_scenes.h"
#include "instant_sanitize_screenshot_scenes.h"
#include "settings_scenes.h"
#include "settings_screenshot_scenes.h"
#include "shell/desktop_menu_shell.h"
#include "kit/navigator.h"
#include "shell/pellorin_app.h"
#include "kit/routes.h"
#include "kit/views/code_view.h"
#include "kit/views/markdown_view.h"
#include "kit/views/primary_copy_button.h"
#include "kit/views/privacy_chip.h"
#include "kit/views/token_reduction_bar.h"

namespace pellorin {
namespace {

using Scene = std::function<void(ProviderScope&, QMainWindow&)>;

// Null when the central widget is not a PellorinApp, so every caller checks the result before
// using it.
Navigator* navigatorOf(QMainWindow& window) {
  auto* app = qobject_cast<PellorinApp*>(window.centralWidget());
  return app != nullptr ? app->navigator() : nullptr;
}

// The shared views side by side, to judge them in both themes.
QWidget* sharedViewsPage() {
  // Built without a parent and handed to Navigator::push by the "shared-views" scene.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("sharedViewsPage"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(32, 24, 32, 24);
  layout->setSpacing(14);
  auto* title = new QLabel(QStringLiteral("Shared views"));
  title->setProperty("textStyle", QStringLiteral("headlineSmall"));
  layout->addWidget(title);
  auto* chips = new QHBoxLayout;
  // The product's own words, so the picture shows what the screens say.
  chips->addWidget(new PrivacyChip(IconKind::shieldCheck, l10n().inspectorChipOnDevice()));
  chips->addWidget(new PrivacyChip(IconKind::cloudOff, l10n().inspectorChipZeroTelemetry()));
  chips->addWidget(new PrivacyChip(IconKind::lock, l10n().inspectorChipRamOnly()));
  chips->addStretch(1);
  layout->addLayout(chips);
  // A fixed value, so the bar looks the same in every run and in both themes.
  auto* bar = new TokenReductionBar(0.42);
  layout->addWidget(bar);
  auto* panes = new QHBoxLayout;
  auto* markdown = new MarkdownView;
  // The markdown pane gets the full sample with headings, a list and a quote; the code pane gets a
  // shorter cut of the same text as plain text, so the two renderings can be compared.
  markdown->setMarkdownText(QStringLiteral(
      "<context>\n# Quarterly audit\n\nContact [PERSON_1] at `[EMAIL_1]`.\n\n## Findings\n\n"
      "- Card [CREDIT_CARD_1] was stored in clear text\n- Server [IP_ADDRESS_1]\n\n> Reviewed on-device.\n\n</context>"));
  panes->addWidget(markdown);
  auto* code = new CodeView;
  code->setPlainText(QStringLiteral("<context>\n# Quarterly audit\n\nContact [PERSON_1] at [EMAIL_1].\n</context>"));
  panes->addWidget(code);
  layout->addLayout(panes, 1);
  // An empty action: the button is only drawn, never pressed.
  layout->addWidget(new PrimaryCopyButton([] {}));
  return page;
}

// Null for the same reason as navigatorOf, and handled the same way by its caller.
DesktopMenuShell* menusOf(QMainWindow& window) {
  auto* app = qobject_cast<PellorinApp*>(window.centralWidget());
  return app != nullptr ? app->menus() : nullptr;
}

// Opens one menu of the bar once the scene has settled (a result arrives
// from a worker).
void openMenuLater(QMainWindow& window, const char* menuName) {
  // The menu name is copied into a QString for the lambda. 350 ms is later than the 200 ms used
  // for dialogs.
  QTimer::singleShot(350, &window, [&window, name = QString::fromLatin1(menuName)] {
    DesktopMenuShell* bar = menusOf(window);
    // When there is no PellorinApp by then, the scene shows no menu and reports no error.
    if (bar == nullptr) return;
    bar->updateActions();
    // The menu is found by object name, e.g. "menuFile"; an unknown name leaves the bar as it is.
    if (auto* menu = bar->findChild<QMenu*>(name)) bar->setActiveAction(menu->menuAction());
  });
}

// Scenes that are not a route: one line each.
const QHash<QString, Scene>& extraScenes() {
  // Built on first use and kept for the life of the process.
  static const QHash<QString, Scene> scenes{
      {QStringLiteral("boot"),
       [](ProviderScope& s, QMainWindow&) {
         // "boot" and "onboarding" are the two names showScreenshotScene leaves out of its forced
         // "completed", so the status set here is the one that shows.
         s.read(onboardingStatusProvider).showStatusForTesting(OnboardingStatus::loading);
       }},
      {QStringLiteral("onboarding"),
       [](ProviderScope& s, QMainWindow&) {
         s.read(onboardingStatusProvider).showStatusForTesting(OnboardingStatus::needed);
       }},
      {QStringLiteral("menu-file"), [](ProviderScope&, QMainWindow& w) { openMenuLater(w, "menuFile"); }},
      {QStringLiteral("menu-help"), [](ProviderScope&, QMainWindow& w) { openMenuLater(w, "menuHelp"); }},
      {QStringLiteral("menu-actions"),
       [](ProviderScope& s, QMainWindow& w) {
         // The inspector result comes first, so the Actions menu opens over a result;
         // "menu-actions-idle" opens the same menu over the idle page.
         showInspectorScene(s, w, QStringLiteral("inspector-success"));
         openMenuLater(w, "menuActions");
       }},
      {QStringLiteral("menu-actions-idle"),
       [](ProviderScope&, QMainWindow& w) { openMenuLater(w, "menuActions"); }},
      {QStringLiteral("keyboard-shortcuts"),
       [](ProviderScope&, QMainWindow& w) {
         // The dialog is a top-level window of its own, so screenshot.cpp grabs the screen area
         // under the main window instead of the window itself.
         QTimer::singleShot(200, &w, [&w] { DesktopMenuShell::showKeyboardShortcuts(&w); });
       }},
      {QStringLiteral("about"),
       [](ProviderScope&, QMainWindow& w) { QTimer::singleShot(200, &w, [&w] { DesktopMenuShell::showAbout(&w); }); }},
      {QStringLiteral("shared-views"),
       [](ProviderScope&, QMainWindow& w) {
         // With no navigator nothing is pushed, yet the scene still counts as shown.
         if (Navigator* nav = navigatorOf(w)) nav->push(sharedViewsPage(), QStringLiteral("shared-views"));
       }},
  };
  return scenes;
}

}  // namespace

bool showScreenshotScene(ProviderScope& scope, QMainWindow& window, const QString& scene) {
  // A fresh profile would show the introduction first; every scene but the
  // start-up ones is taken past it.
  if (scene != QLatin1String("boot") && scene != QLatin1String("onboarding"))
    scope.read(onboardingStatusProvider).showStatusForTesting(OnboardingStatus::completed);
  // A name claimed by an earlier set never reaches the tables or the route lookup below.
  if (showInspectorScene(scope, window, scene)) return true;
  if (showBatchScene(scope, window, scene)) return true;
  if (showInstantSanitizeScene(scope, window, scene)) return true;
  if (const auto settings = settingsScreenshotScenes(); settings.contains(scene)) {
    Navigator* nav = navigatorOf(window);
    // These scenes need a navigator; without one the name is reported as unknown rather than
    // passed on to the later steps.
    if (nav == nullptr) return false;
    settings.value(scene)(scope, *nav, window);
    return true;
  }
  if (const auto it = extraScenes().constFind(scene); it != extraScenes().constEnd()) {
    (*it)(scope, window);
    return true;
  }
  Navigator* nav = navigatorOf(window);
  // The navigator may be null here; showSettingsScene copes with null for its own names.
  if (showSettingsScene(scope, window, nav, scene)) return true;
  if (nav == nullptr) return false;
  // Home is already on screen, so "/" needs no push; because this comes after the null check, "/"
  // still fails without a navigator.
  if (scene == routes::kHome) return true;
  // Any other name is tried as a route; a false from pushNamed makes the caller exit with code 3.
  return nav->pushNamed(scene);
}

}  // namespace pellorin
