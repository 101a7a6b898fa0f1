// The two sheets over a result's findings:
//   FindingsReviewSheet  every replaced value, grouped by kind, with "Keep"
//                        to exclude a false positive from now on;
//   RestoreNamesSheet    takes an assistant's answer and puts the original
//                        values back, on the device.
// Both open as the window's adaptive modal (an overlay: a dialog card in a
// wide window, a bottom sheet in a narrow one; no nested event loop) and
// are deleted with it when it closes; each has a close button.
//
// Keyboard: the review opens on its list, where the arrows move between
// the findings and between a finding's value and its "Keep"; the focused
// row or Keep is ringed, the selected row tinted. Enter or Space keeps a
// value only from its focused Keep (on the value they move the focus
// there). The restore sheet opens on the answer field, which Tab leaves.
//
// GUI thread only.
#pragma once

#include <QWidget>

#include "shared/models/sanitize_response.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTreeView;

namespace pellorin {

class AdaptiveModal;
class FindingsModel;

class AdaptiveSheet : public QWidget {
  Q_OBJECT
 public:
  explicit AdaptiveSheet(AdaptiveModal* modal);
  void close();

 private:
  AdaptiveModal* modal_;
};

class FindingsReviewSheet final : public AdaptiveSheet {
  Q_OBJECT
 public:
  FindingsReviewSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal);
  // Opens the sheet over `context`'s window.
  static FindingsReviewSheet* open(const QList<RedactionFinding>& findings, QWidget* context);

  // The list: kinds with their findings (FindingsModel) in a view that
  // makes rows only for what is on screen.
  [[nodiscard]] QTreeView* list() const { return list_; }

 Q_SIGNALS:
  // After the sheet closed: the original value to keep.
  void keep(const QString& original);

 private:
  // "Keep" on the finding at `index` (a kind row does nothing).
  void keepAt(const QModelIndex& index);
  FindingsModel* model_;
  QTreeView* list_;
  bool kept_ = false;
};

class RestoreNamesSheet final : public AdaptiveSheet {
  Q_OBJECT
 public:
  RestoreNamesSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal);
  static RestoreNamesSheet* open(const QList<RedactionFinding>& findings, QWidget* context);

 Q_SIGNALS:
  // The restored text; the receiver copies it and closes the sheet.
  void copyRestored(const QString& restored);

 private:
  void refresh();
  QList<RedactionFinding> findings_;
  QPlainTextEdit* answer_;
  QLabel* restoredLabel_;
  QTextEdit* restored_;
  QPushButton* copy_;
  QString restoredText_;
};

}  // namespace pellorin
