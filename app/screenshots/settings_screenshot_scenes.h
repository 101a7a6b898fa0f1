// Screenshot scenes of the pattern library, custom rules and allowlist
// pages in states a route alone does not show (rules defined, the editor
// open, entries listed). Used by screenshot mode only.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace pellorin {

class Navigator;
class ProviderScope;

using SettingsScene = std::function<void(ProviderScope&, Navigator&, QWidget& window)>;
[[nodiscard]] QHash<QString, SettingsScene> settingsScreenshotScenes();

}  // namespace pellorin
