/*
 * Maps a screenshot scene name onto the running window. It tries inspector scenes first, then the
 * extra scenes below, then a route pushed on the main navigator. It returns false when nothing
 * earlier matched and the central widget is not a PellorinApp, or when pushNamed fails.
 */
#include "shell/screenshot_scenes.h"

#include <QHash>
#include <QMainWindow>

#include <functional>

#include "features/inspector/inspector_screenshot_scenes.h"
#include "features/onboarding/onboarding_status.h"
#include "shell/navigator.h"
#include "shell/pellorin_app.h"

namespace pellorin {
namespace {

using Scene = std::function<void(ProviderScope&, QMainWindow&)>;

// Scenes that are not a route: one line each.
const QHash<QString, Scene>& extraScenes() {
  static const QHash<QString, Scene> scenes{
      {QStringLiteral("boot"),
       [](ProviderScope& s, QMainWindow&) { s.read(onboardingStatusProvider).set(OnboardingStatus::loading); }},
  };
  return scenes;
}

}  // namespace

bool showScreenshotScene(ProviderScope& scope, QMainWindow& window, const QString& scene) {
  if (showInspectorScene(scope, window, scene)) return true;
  if (const auto it = extraScenes().constFind(scene); it != extraScenes().constEnd()) {
    (*it)(scope, window);
    return true;
  }
  auto* app = qobject_cast<PellorinApp*>(window.centralWidget());
  Navigator* nav = app != nullptr ? app->navigator() : nullptr;
  if (nav == nullptr) return false;
  // "/" is the home page, which is already shown, so nothing is pushed.
  if (scene == QLatin1String("/")) return true;
  return nav->pushNamed(scene);
}

}  // namespace pellorin
