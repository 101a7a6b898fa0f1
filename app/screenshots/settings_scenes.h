// The settings pages as screenshot scenes ("settings-legal",
// "settings-feedback", ...), so every page can be judged in both themes.
#pragma once

#include <QString>

class QMainWindow;

namespace pellorin {

class Navigator;
class ProviderScope;

// Shows the scene; false when it is not a settings scene.
bool showSettingsScene(ProviderScope& scope, QMainWindow& window, Navigator* navigator, const QString& scene);

}  // namespace pellorin
