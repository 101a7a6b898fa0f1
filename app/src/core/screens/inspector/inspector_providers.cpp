#include "core/screens/inspector/inspector_providers.h"

#include "core/providers/app_providers.h"
#include "core/settings/pattern_library_controller.h"

namespace pellorin {

const Provider<InspectorNotifier> inspectorProvider{"inspectorProvider", [](ProviderScope& scope) {
  return std::make_shared<InspectorNotifier>(documentSeams(scope));
}};

const Provider<SanitizeProfileController> sanitizeProfileProvider{
    "sanitizeProfileProvider", [](ProviderScope& scope) {
      // The pattern library first: it composes its stored overrides over the
      // mask as it is built, so they hold from start-up even when no profile
      // was saved; a restored profile then gets them composed over its preset.
      PatternLibraryController& library = scope.read(patternLibraryProvider);
      return std::make_shared<SanitizeProfileController>(
          scope.read(sanitizeConfigProvider), [&library](const SanitizeConfig& c) {
            return c.copyWith({.piiMask = library.value().composeMask(c.piiMask)});
          });
    }};

}  // namespace pellorin
