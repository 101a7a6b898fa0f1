// AllowlistScreen: the "Never Redact" page ("/settings/allowlist"). Edits
// the allowlist of sanitizeConfigProvider: exact values the engine leaves
// verbatim, and "@domain" entries that protect every address of a domain.
// Holds no state of its own; it rebuilds whenever the configuration
// changes. GUI thread only.
#pragma once

#include <QWidget>

namespace pellorin {

class AdaptiveModal;
class ProviderScope;
class SettingsPageFrame;

class AllowlistScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AllowlistScreen(ProviderScope& scope, QWidget* parent = nullptr);

  // Opens the entry dialog; its answer is added when new and not empty.
  AdaptiveModal* addEntry();
  void deleteEntry(const QString& value);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  bool shownThemed_ = false;  // colours are known once the page sits in its window

  ProviderScope& scope_;
  SettingsPageFrame* frame_;
  QWidget* addButton_;
};

}  // namespace pellorin
