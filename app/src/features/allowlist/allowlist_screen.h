// AllowlistScreen: the "Never Redact" page ("/settings/allowlist"). Edits
// the allowlist of sanitizeConfigProvider: exact values the engine leaves
// verbatim, and "@domain" entries that protect every address of a domain.
// Holds no state of its own: its widgets are built once and sync() shows
// the configuration in them; rows are kept by entry, so removing one leaves
// the others and the scroll position as they were. GUI thread only.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pellorin {

class AdaptiveModal;
class AllowlistRow;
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

 private:
  void sync();
  void syncRows(const QStringList& entries);

  ProviderScope& scope_;
  SettingsPageFrame* frame_;
  QPushButton* addButton_;
  QWidget* emptyView_;
  QLabel* emptyIcon_;
  QWidget* listView_;
  QVBoxLayout* rowColumn_;
  QList<AllowlistRow*> rows_;  // in the order of the entries
};

}  // namespace pellorin
