// AllowlistRow: one entry of the "Never Redact" list: the divider above it
// (hidden on the first row), an icon for its kind, the value, "Whole
// domain" or "Exact value", and a remove button. The page keeps a row per
// entry and reuses it while the entry stays.
//
// The row asks; the page decides: removeRequested changes nothing itself.
// GUI thread only.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;

namespace pellorin {

class AllowlistRow : public QWidget {
  Q_OBJECT
 public:
  AllowlistRow(const QString& entry, QWidget* parent = nullptr);

  [[nodiscard]] QString entry() const { return entry_; }
  // Shows the row in the window's current colours, with or without the
  // divider above it.
  void sync(bool first);

 Q_SIGNALS:
  void removeRequested(const QString& entry);

 private:
  QString entry_;
  bool domain_;
  QFrame* divider_;
  QLabel* icon_;
  QToolButton* remove_;
};

}  // namespace pellorin
