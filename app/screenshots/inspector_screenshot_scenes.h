// The inspector's states for scripts/screenshots.sh (screenshot mode only):
//   inspector-parsing   a document being read (the spinner)
//   inspector-success   the built-in sample's result, side by side
//   inspector-parts     the sample chunked into parts
//   inspector-narrow    the sample's result in a window below 1000 px
//   inspector-error     an image in which recognition found no text
//   inspector-review    the findings review sheet over the sample's result
// Not for users; nothing in the interface leads here.
#pragma once

#include <QString>

class QMainWindow;

namespace pellorin {

class ProviderScope;

// False for a name that is not one of the above.
bool showInspectorScene(ProviderScope& scope, QMainWindow& window, const QString& scene);

}  // namespace pellorin
