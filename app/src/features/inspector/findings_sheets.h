// The two sheets over a result's findings:
//   FindingsReviewSheet  every replaced value, grouped by kind, with "Keep"
//                        to exclude a false positive from now on;
//   RestoreNamesSheet    takes an assistant's answer and puts the original
//                        values back, on the device.
// Both open window-modal with open() (no nested event loop): a dialog
// 680 wide when the window is at least 720 wide, else a sheet across the
// bottom of the window. They delete themselves when closed.
//
// GUI thread only.
#pragma once

#include <QDialog>

#include "shared/models/sanitize_response.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace pellorin {

class AdaptiveSheet : public QDialog {
  Q_OBJECT
 public:
  explicit AdaptiveSheet(QWidget* parent);
  // Sizes the sheet for its window and opens it.
  void present();
};

class FindingsReviewSheet final : public AdaptiveSheet {
  Q_OBJECT
 public:
  FindingsReviewSheet(const QList<RedactionFinding>& findings, QWidget* parent);

 Q_SIGNALS:
  // After the sheet closed: the original value to keep.
  void keep(const QString& original);
};

class RestoreNamesSheet final : public AdaptiveSheet {
  Q_OBJECT
 public:
  RestoreNamesSheet(const QList<RedactionFinding>& findings, QWidget* parent);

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
