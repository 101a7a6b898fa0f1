// FeedbackDialog: composes a bug report, feature request, pattern
// suggestion or general feedback and hands it to the user's mail program;
// when none answers, the message goes to the clipboard instead. Nothing is
// sent by the application.
//
// Usage:
//   FeedbackDialog::show(this, FeedbackCategory::patternRequest);
//
// Each opening starts with empty fields, the device-information switch on
// and the given category; nothing is kept between openings. GUI thread.
#pragma once

#include <QWidget>

#include "core/screens/settings/feedback_message.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pellorin {
class AdaptiveModal;
}

namespace pellorin::settings {

class FeedbackDialog : public QWidget {
  Q_OBJECT
 public:
  // Opens the dialog over the context's window; it closes itself.
  static AdaptiveModal* show(QWidget* context, FeedbackCategory initialCategory = FeedbackCategory::general);

  FeedbackDialog(AdaptiveModal* modal, FeedbackCategory initialCategory);

  [[nodiscard]] FeedbackDraft draft() const;
  [[nodiscard]] DeviceInfo deviceInfo() const { return device_; }
  void selectCategory(FeedbackCategory category);
  // The actions of the two buttons.
  void sendEmail();
  void copyToClipboard(bool showFallbackNotice = false);

  [[nodiscard]] QLineEdit* subjectField() const { return subject_; }
  [[nodiscard]] QLineEdit* patternNameField() const { return patternName_; }
  [[nodiscard]] QLineEdit* sampleField() const { return sample_; }
  [[nodiscard]] QPlainTextEdit* detailsField() const { return details_; }
  [[nodiscard]] QCheckBox* deviceSwitch() const { return includeDevice_; }

 private:
  void finish(const QString& message);

  AdaptiveModal* modal_;
  FeedbackCategory category_;
  DeviceInfo device_;
  QList<QPushButton*> segments_;
  QWidget* subjectBox_;
  QWidget* patternBox_;
  QLineEdit* subject_;
  QLineEdit* patternName_;
  QLineEdit* sample_;
  QPlainTextEdit* details_;
  QCheckBox* includeDevice_;
};

}  // namespace pellorin::settings
