// RuleEditorSheet: the custom-rule editor shown in an adaptive modal. It
// checks the pattern as the engine will run it (checkCustomRulePattern),
// joined with the other rules, and says what is wrong under the pattern
// field while the user can still fix it; it closes only on a rule that can
// be saved. It
// shows a live preview of the sample text; the preview runs on a worker
// thread under the engine's search limits, so a catastrophic pattern never
// freezes the window, and only the newest preview is shown.
//
// Answers the modal with a QVariant holding a CustomPiiRule (save) or
// dismisses it (cancel, close). GUI thread only.
#pragma once

#include <QWidget>

#include <optional>

#include "core/settings/custom_rule_pattern.h"
#include "shared/models/custom_pii_rule.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pellorin {

class AdaptiveModal;

struct PresetTemplate {
  QString name;
  QString pattern;
  QString description;
};
[[nodiscard]] const QList<PresetTemplate>& presetTemplates();

class RuleEditorSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kStartSample = "Contact employee EMP-4821 regarding PROJ-ALPHA or ID-9932.";

  // `otherRules`: the rules the new or edited one will be saved beside (the
  // edited rule itself left out); the pattern is checked joined with them.
  RuleEditorSheet(AdaptiveModal* modal, const QString& initialName, const QString& initialPattern,
                  std::optional<CustomPiiRule> ruleToEdit, QList<CustomPiiRule> otherRules = {});

  [[nodiscard]] const CustomPatternCheck& check() const { return check_; }
  [[nodiscard]] bool canSave() const;
  // The rule Save would answer; nullopt when saving is not allowed.
  [[nodiscard]] std::optional<CustomPiiRule> ruleToSave() const;
  // Runs once a preview has been computed (tests wait on it).
  [[nodiscard]] int previewsShown() const { return previewsShown_; }
  [[nodiscard]] const CustomRulePreview& preview() const { return preview_; }

 Q_SIGNALS:
  void previewShown();

 private:
  void validate();
  void refresh();
  void startPreview();
  void showPreview(const CustomRulePreview& result);
  void submit();

  AdaptiveModal* modal_;
  std::optional<CustomPiiRule> ruleToEdit_;
  QList<CustomPiiRule> otherRules_;
  QLineEdit* name_;
  QLineEdit* pattern_;
  QPlainTextEdit* sample_;
  QLabel* error_;
  QLabel* badge_;
  QLabel* redacted_;
  QPushButton* save_;
  void showPatternError();
  CustomPatternCheck check_;
  CustomRulePreview preview_;
  quint64 generation_ = 0;
  int previewsShown_ = 0;
};

}  // namespace pellorin
