#include "shell/app_router.h"

#include "features/batch/batch_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/settings/settings_screen.h"

namespace pellorin {

QList<UIRoute> AppRouter::buildConfig() {
  // The route table, in order. Each screen adds its line as it arrives:
  //   "/settings"                     SettingsScreen in AppMenuShell
  //   "/settings/custom_pii_rules"    CustomPiiRulesScreen in AppMenuShell
  //   "/settings/pattern_library"     PatternLibraryScreen in AppMenuShell
  //   "/settings/allowlist"           AllowlistScreen in AppMenuShell
  //   "/onboarding"                   OnboardingScreen as a route (finishing pops)
  return {
      // "Batch Sanitize": empties the batch; a combined document goes to the inspector.
      {QStringLiteral("/batch"), [](ProviderScope& s) { return buildBatchRoute(s); }},
      {QStringLiteral("/settings"), [](ProviderScope& s) { return new SettingsScreen(s); }},
      {QStringLiteral("/onboarding"),
       [](ProviderScope& scope) -> QWidget* { return new OnboardingScreen(scope, /*popOnFinish=*/true); }},
  };
}

}  // namespace pellorin
