#include "shell/app_router.h"

#include "features/allowlist/allowlist_screen.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/pattern_library/pattern_library_screen.h"

namespace pellorin {

QList<UIRoute> AppRouter::buildConfig() {
  // The route table, in order. Each screen adds its line as it arrives:
  //   "/settings"                     SettingsScreen in AppMenuShell
  const auto patternLibrary = [](ProviderScope& s) -> QWidget* { return new PatternLibraryScreen(s); };
  const auto customRules = [](ProviderScope& s) -> QWidget* { return new CustomPiiRulesScreen(s); };
  const auto allowlist = [](ProviderScope& s) -> QWidget* { return new AllowlistScreen(s); };
  return {
      {QStringLiteral("/settings/custom_pii_rules"), customRules},
      {QStringLiteral("/settings/pattern_library"), patternLibrary},
      {QStringLiteral("/settings/allowlist"), allowlist},
      {QStringLiteral("/onboarding"),
       [](ProviderScope& scope) -> QWidget* { return new OnboardingScreen(scope, /*popOnFinish=*/true); }},
      // Shorter names some pages link with; the same screens.
      {QStringLiteral("/settings/patterns"), patternLibrary},
      {QStringLiteral("/settings/custom-rules"), customRules},
  };
}

}  // namespace pellorin
