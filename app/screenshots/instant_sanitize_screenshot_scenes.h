// The instant-sanitize pop-up for scripts/screenshots.sh (screenshot mode
// only), shown in the main window at the pop-up's size:
//   instant-popup          a result with redactions and the deep-scan chip
//   instant-popup-notice   the same after an automatic paste was refused
//   instant-popup-clean    a text in which nothing was found
// Not for users; nothing in the interface leads here.
#pragma once

#include <QString>

class QMainWindow;

namespace pellorin {

class ProviderScope;

// False for a name that is not one of the above.
bool showInstantSanitizeScene(ProviderScope& scope, QMainWindow& window, const QString& scene);

}  // namespace pellorin
