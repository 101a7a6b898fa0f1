/*
 * Supplies the custom-rules, allowlist and pattern-library scenes that showScreenshotScene runs
 * once it has a navigator. Scenes that need data write it into sanitizeConfigProvider before
 * pushing the route, so the page reads that data as it opens. The editor scenes push first and
 * open the editor 50 ms later, once the pushed screen can be found among the window's children.
 */
#include "settings_screenshot_scenes.h"

#include <QTimer>
#include <QWidget>

#include "core/providers/app_providers.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "features/pattern_library/pattern_library_screen.h"
#include "kit/navigator.h"
#include "kit/routes.h"

namespace pellorin {
namespace {

// Three sample rules; the third has its last flag false, unlike the other two.
QList<CustomPiiRule> sampleRules() {
  return {
      {QStringLiteral("1765900800000"), QStringLiteral("Project Code"), QStringLiteral("PROJ-[A-Z0-9]+"), true},
      {QStringLiteral("1765900900000"), QStringLiteral("Employee Tag"), QStringLiteral("EMP-\\d{4,6}"), true},
      {QStringLiteral("1765901000000"), QStringLiteral("Vendor contract"), QStringLiteral("VC/\\d{4}/[A-Z]{2}"), false},
  };
}


}  // namespace

// A new table is built on each call; showScreenshotScene calls this once per scene.
QHash<QString, SettingsScene> settingsScreenshotScenes() {
  return {
      {QStringLiteral("custom-rules-list"),
       [](ProviderScope& s, Navigator& nav, QWidget&) {
         // copyWith sets only customRules, so every other setting keeps its current value.
         s.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) { return c.copyWith({.customRules = sampleRules()}); });
         nav.pushNamed(routes::kCustomPiiRules);
       }},
      {QStringLiteral("rule-editor"),
       [](ProviderScope&, Navigator& nav, QWidget& window) {
         nav.pushNamed(routes::kCustomPiiRules);
         QTimer::singleShot(50, &window, [&window] {
           // findChild searches all of the window's descendants; if the screen is not found, no
           // editor opens and no error is reported.
           if (auto* screen = window.findChild<CustomPiiRulesScreen*>()) {
             screen->openRuleEditor(QStringLiteral("Employee Tag"), QStringLiteral("EMP-\\d{4,6}"));
           }
         });
       }},
      // A new, empty rule: it says at once why it cannot be added yet.
      {QStringLiteral("rule-editor-new"),
       [](ProviderScope&, Navigator& nav, QWidget& window) {
         nav.pushNamed(routes::kCustomPiiRules);
         QTimer::singleShot(50, &window, [&window] {
           if (auto* screen = window.findChild<CustomPiiRulesScreen*>()) screen->openRuleEditor();
         });
       }},
      {QStringLiteral("allowlist-entries"),
       [](ProviderScope& s, Navigator& nav, QWidget&) {
         s.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) {
           return c.copyWith({.allowlist = QStringList{QStringLiteral("@acme-legal.example"),
                                                      QStringLiteral("Northwind Traders"),
                                                      QStringLiteral("support@contoso.example")}});
         });
         nav.pushNamed(routes::kAllowlist);
       }},
      {QStringLiteral("pattern-library-search"),
       [](ProviderScope&, Navigator& nav, QWidget& window) {
         nav.pushNamed(routes::kPatternLibrary);
         // Runs straight after the push, with no timer; if the screen cannot be found yet, the
         // search text is simply not set.
         if (auto* screen = window.findChild<PatternLibraryScreen*>()) screen->setSearchText(QStringLiteral("checksum"));
       }},
  };
}

}  // namespace pellorin
