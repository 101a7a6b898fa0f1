// The inspector's providers:
//   inspectorProvider        notifier InspectorNotifier (InspectorState)
//   sanitizeProfileProvider  notifier SanitizeProfileController (profile or none)
//
// inspectorProvider is built over the document seams (core/seams); a test
// (or a tool) that fills their holders first puts its own in.
#pragma once

#include <QStringList>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/sanitize_profile_controller.h"

namespace pellorin {

extern const Provider<InspectorNotifier> inspectorProvider;
extern const Provider<SanitizeProfileController> sanitizeProfileProvider;

}  // namespace pellorin
