// RuleCard: one custom rule on the rules page: its switch, name, pattern,
// edit and delete buttons. The page keeps a card per rule id and hands it
// the rule again after every change (setRule), so the card, its switch and
// the keyboard focus survive a switch or an edit.
//
// The card asks; the page decides: its signals carry the rule it shows and
// change nothing themselves. GUI thread only.
#pragma once

#include <QFrame>

#include "shared/models/custom_pii_rule.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace pellorin {

class ToggleSwitch;

class RuleCard : public QFrame {
  Q_OBJECT
 public:
  explicit RuleCard(QWidget* parent = nullptr);

  // Shows `rule` in the window's current colours.
  void setRule(const CustomPiiRule& rule);
  [[nodiscard]] const CustomPiiRule& rule() const { return rule_; }

 Q_SIGNALS:
  void toggleRequested(const CustomPiiRule& rule);
  void editRequested(const CustomPiiRule& rule);
  void deleteRequested(const CustomPiiRule& rule);

 private:
  CustomPiiRule rule_;
  ToggleSwitch* toggle_;
  QLabel* name_;
  QLabel* pattern_;
  QPushButton* edit_;
  QToolButton* remove_;
};

}  // namespace pellorin
