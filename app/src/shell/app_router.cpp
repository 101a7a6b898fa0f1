#include "shell/app_router.h"

#include "features/allowlist/allowlist_screen.h"
#include "features/batch/batch_screen.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/pattern_library/pattern_library_screen.h"
#include "features/settings/feedback_dialog.h"
#include "features/settings/settings_screen.h"

namespace pellorin {

QList<UIRoute> AppRouter::buildConfig() {
  // The route table: one line per screen that is opened by name.
  return {
      // "Batch Sanitize": empties the batch; a combined document goes to the inspector.
      {QStringLiteral("/batch"), [](ProviderScope& s) { return buildBatchRoute(s); }},
      {QStringLiteral("/settings"), [](ProviderScope& s) { return new SettingsScreen(s); }},
      {QStringLiteral("/settings/custom_pii_rules"), [](ProviderScope& s) { return new CustomPiiRulesScreen(s); }},
      {QStringLiteral("/settings/pattern_library"),
       [](ProviderScope& s) {
         return new PatternLibraryScreen(s, [](QWidget* context) {
           settings::FeedbackDialog::show(context, settings::FeedbackCategory::patternRequest);
         });
       }},
      {QStringLiteral("/settings/allowlist"), [](ProviderScope& s) { return new AllowlistScreen(s); }},
      {QStringLiteral("/onboarding"),
       [](ProviderScope& scope) -> QWidget* { return new OnboardingScreen(scope, /*popOnFinish=*/true); }},
  };
}

}  // namespace pellorin
