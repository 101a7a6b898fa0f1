// armInstantSanitize: the main window's home gate runs this after its first
// frame: installs the handler for the host's hot-key calls and starts the
// hot-key service (which registers Ctrl+Shift+S when the desktop allows it
// and the user has not switched it off).
#pragma once

namespace pellorin {

class ProviderScope;

void armInstantSanitize(ProviderScope& scope);

}  // namespace pellorin
