/*
 * Builds the route table the main window's navigator uses. Each entry pairs a route name with a
 * factory that makes its screen from the provider scope. Screens are handed their collaborators
 * here, as callbacks, rather than finding them themselves.
 */
#include "shell/app_router.h"

#include "features/allowlist/allowlist_screen.h"
#include "features/batch/batch_screen.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/pattern_library/pattern_library_screen.h"
#include "features/settings/feedback_dialog.h"
#include "features/settings/settings_screen.h"
#include "kit/routes.h"

namespace pellorin {

QList<UIRoute> AppRouter::buildConfig() {
  // The route table: one line per screen that is opened by name.
  return {
      // "Batch Sanitize": empties the batch; a combined document goes to the inspector.
      {routes::kBatch,
       [](ProviderScope& s) {
         // The combined document goes to the inspector notifier read from the same scope that
         // built the screen.
         return buildBatchRoute(s, [&s](const SourceDocument& document) {
           s.read(inspectorProvider).processDocumentFromSource(document);
         });
       }},
      {routes::kSettings, [](ProviderScope& s) { return new SettingsScreen(s); }},
      {routes::kCustomPiiRules, [](ProviderScope& s) { return new CustomPiiRulesScreen(s); }},
      {routes::kPatternLibrary,
       [](ProviderScope& s) {
         // The screen's request action opens the feedback dialog preset to the pattern-request
         // category, over the widget it passes in.
         return new PatternLibraryScreen(s, [](QWidget* context) {
           settings::FeedbackDialog::show(context, settings::FeedbackCategory::patternRequest);
         });
       }},
      {routes::kAllowlist, [](ProviderScope& s) { return new AllowlistScreen(s); }},
      {routes::kOnboarding,
       [](ProviderScope& scope) -> QWidget* { return new OnboardingScreen(scope, /*popOnFinish=*/true); }},
  };
}

}  // namespace pellorin
