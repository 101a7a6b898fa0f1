// The option cards of the result view:
//   TogglesCard      "Sanitization Rules": one switch per option of
//                    SanitizeConfig, the pattern library entry and the
//                    custom rules with their own switches.
//   ProfileSelector  "Profile": four preset chips, and "Custom" when the
//                    configuration matches none.
// Both show a configuration handed to them and report a changed one (or a
// chosen profile); they never write the provider themselves.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_profile.h"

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
  void rebuild();
  SanitizeConfig config_;
  bool deepScanAvailable_ = false;
  QVBoxLayout* rows_;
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
