// The option cards of the result view:
//   TogglesCard      "Sanitization Rules": one switch per option of
//                    SanitizeConfig, the pattern library entry and the
//                    custom rules with their own switches. Its rows are
//                    built once (a rule's row when the rule first shows)
//                    and set from each configuration in place.
//   ProfileSelector  "Profile": four preset chips, and "Custom" when the
//                    configuration matches none.
// Both show a configuration handed to them and report a changed one (or a
// chosen profile); they never write the provider themselves.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

#include <functional>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_profile.h"
#include "kit/views/toggle_switch.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pellorin {

class TogglesCard final : public QWidget {
  Q_OBJECT
 public:
  explicit TogglesCard(QWidget* parent = nullptr);
  void setConfig(const SanitizeConfig& config, bool deepScanAvailable);

 Q_SIGNALS:
  void optionsChanged(const SanitizeConfig& config);
  // The pattern library or the custom rules screen ("/settings/...").
  void openRoute(const QString& path);

 private:
  struct SwitchRow {
    QWidget* row = nullptr;
    QLabel* glyph = nullptr;
    int glyphKind = 0;  // a IconKind
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    ToggleSwitch* toggle = nullptr;
  };
  using Change = std::function<SanitizeConfig::Changes(const SanitizeConfig& current, bool on)>;

  SwitchRow addRow(QVBoxLayout* into, const QString& objectName, int glyph, const QString& title, int indent,
                   QWidget* trailing, Change change, std::function<QString()> ruleName);
  SwitchRow& ruleRow(const QString& id);
  QToolButton* editButton(const QString& objectName);
  void setRow(const SwitchRow& row, bool value, bool enabled);
  void switched(const Change& change, const QString& ruleName, bool on);
  void restyleLibrary();
  void sync();

  SanitizeConfig config_;
  bool deepScanAvailable_ = false;
  bool synced_ = false;
  QVBoxLayout* rows_;
  QVBoxLayout* ruleRows_;
  SwitchRow scrubPii_, deepScan_, pseudonymize_, useCustomPii_;
  SwitchRow stripHeadersFooters_, normalizeLayout_, wrapXml_, autoChunk_;
  QPushButton* library_;
  QLabel* libraryGlyph_;
  QLabel* libraryCount_;
  QLabel* libraryChevron_;
  QHash<QString, SwitchRow> rules_;  // by rule id
};

class ProfileSelector final : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileSelector(QWidget* parent = nullptr);
  // `findsNames`: whether the engine has a name model; the tooltips promise
  // names only then.
  void setConfig(const SanitizeConfig& config, bool findsNames);

 Q_SIGNALS:
  void profileSelected(SanitizationProfile profile);

 private:
  QWidget* chips_;
  QList<QAbstractButton*> profileChips_;
  QAbstractButton* customChip_;
};

}  // namespace pellorin
