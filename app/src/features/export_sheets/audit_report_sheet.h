// AuditReportSheet: the modal in which the user picks how much of the
// replaced data a privacy audit report may show (summary, masked previews,
// full values) and saves it as PDF or Markdown, or shares it as Markdown.
//
// Entry point (GUI thread):
//   AuditReportSheet::show(from, success);   // the inspector's success state
//
// The report describes the result on screen: its document, the
// configuration it was made with and whether the in-app fallback made it.
// Files go through DocumentExportService (atomic writes; an existing
// non-empty file is replaced only after "Overwrite"). Each action is built
// afresh (its generation time is the moment of the action) and runs under
// a busy flag that disables the buttons; after every wait the sheet checks
// it is still open. A failed write is reported with the export service's
// text, which names the file.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/screens/inspector/inspector_state.h"
#include "core/services/audit_report_service.h"

class QButtonGroup;
class QFrame;
class QPushButton;

namespace pellorin {

class AdaptiveModal;

class AuditReportSheet final : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    SanitizeConfig config;
    std::optional<SourceDocument> document;
    SanitizeSuccess result;
    bool usedStub = false;
    bool nameRecognitionAvailable = false;
  };

  AuditReportSheet(Inputs inputs, AdaptiveModal* modal);

  // Opens the sheet over `from`'s window for the success state on screen.
  static AuditReportSheet* show(QWidget* from, const InspectorSuccess& success);
  static AuditReportSheet* show(QWidget* from, Inputs inputs);

  [[nodiscard]] AuditReportDetail detail() const { return detail_; }
  [[nodiscard]] bool busy() const { return busy_; }
  // The report data for a detail level, as the actions build it.
  [[nodiscard]] AuditReportData dataFor(AuditReportDetail detail, const QString& appVersion) const;

  void savePdf();
  void saveMarkdown();
  void share();

 private:
  void run(const std::function<void(const QString& appVersion, std::function<void()> done)>& action);
  void saveFile(const QByteArray& bytes, const QStringList& extensions, const QString& extension,
                std::function<void()> done);
  void setBusy(bool busy);
  [[nodiscard]] QString documentName() const;

  Inputs inputs_;
  AdaptiveModal* modal_;
  QWidget* host_;
  AuditReportDetail detail_ = AuditReportDetail::summary;
  bool busy_ = false;
  QFrame* warning_ = nullptr;
  QList<QPushButton*> buttons_;
};

}  // namespace pellorin
