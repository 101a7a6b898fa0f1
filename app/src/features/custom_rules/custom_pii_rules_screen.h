// CustomPiiRulesScreen: the "Custom PII Rules" page
// ("/settings/custom_pii_rules"): the user's own regular-expression rules
// with add, edit, switch and delete, and four ready-made templates. Rules
// live in sanitizeConfigProvider only (gone when the application quits).
// Holds no state of its own; rebuilds when the configuration changes.
// GUI thread only.
#pragma once

#include <QWidget>

#include <optional>

#include "shared/models/custom_pii_rule.h"

namespace pellorin {

class AdaptiveModal;
class ProviderScope;
class SettingsPageFrame;

class CustomPiiRulesScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CustomPiiRulesScreen(ProviderScope& scope, QWidget* parent = nullptr);

  // Opens the editor; a saved rule replaces the rule with its id or is
  // appended, and custom rules are switched on.
  AdaptiveModal* openRuleEditor(const QString& initialName = {}, const QString& initialPattern = {},
                                std::optional<CustomPiiRule> ruleToEdit = std::nullopt);
  void toggleRule(const CustomPiiRule& rule);
  void deleteRule(const CustomPiiRule& rule);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  bool shownThemed_ = false;  // colours are known once the page sits in its window
  void saveRule(const CustomPiiRule& rule);
  QWidget* templateChips(QWidget* parent, bool withIcon);

  ProviderScope& scope_;
  SettingsPageFrame* frame_;
};

}  // namespace pellorin
