// The scenes screenshot mode can show: "/" (the home page), any named
// route, and the extra scenes of screenshot_scenes.cpp.
#pragma once

#include <QString>

class QMainWindow;

namespace pellorin {

class ProviderScope;

// Shows the scene in the window; false for an unknown scene.
bool showScreenshotScene(ProviderScope& scope, QMainWindow& window, const QString& scene);

}  // namespace pellorin
