// CustomPiiRulesScreen: the "Custom PII Rules" page
// ("/settings/custom_pii_rules"): the user's own regular-expression rules
// with add, edit, switch and delete, and four ready-made templates. Rules
// live in sanitizeConfigProvider only (gone when the application quits).
// Holds no state of its own: its widgets are built once and sync() shows
// the configuration in them; rule cards are kept by rule id, so a switch or
// an edit leaves the other cards, the focus and the scroll position alone.
// GUI thread only.
#pragma once

#include <QWidget>

#include <optional>

#include "shared/models/custom_pii_rule.h"

class QLabel;
class QVBoxLayout;

namespace pellorin {

class AdaptiveModal;
class ProviderScope;
class RuleCard;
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
  void sync();
  void syncCards(const QList<CustomPiiRule>& rules);
  void saveRule(const CustomPiiRule& rule);
  QWidget* templateChips(QWidget* parent);
  QWidget* buildEmptyView(QWidget* parent);
  QWidget* buildListView(QWidget* parent);

  ProviderScope& scope_;
  SettingsPageFrame* frame_;
  QWidget* emptyView_ = nullptr;
  QWidget* listView_ = nullptr;
  QLabel* emptyIcon_ = nullptr;
  QLabel* infoIcon_ = nullptr;
  QLabel* count_ = nullptr;
  QVBoxLayout* cardColumn_ = nullptr;
  QList<RuleCard*> cards_;  // in the order of the rules
};

}  // namespace pellorin
