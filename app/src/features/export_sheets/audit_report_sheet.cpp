/*
 * Shows a modal sheet that exports an audit report of one inspection as PDF or Markdown, or shares
 * it as Markdown. The user picks a detail level, and choosing full shows a warning. Each button
 * goes through run(), which blocks further presses until its done callback fires, builds the
 * report from the stored inputs through dataFor, renders it and hands the bytes to the export
 * service. Saving asks before overwriting an existing file. A successful save shows a snack bar on
 * the window under the modal and closes the sheet.
 */
#include "features/export_sheets/audit_report_sheet.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bridge/engine_facts.h"
#include "core/services/document_export_service.h"
#include "features/export_sheets/sheet_parts.h"
#include "kit/views/themed_widgets.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

// Name recognition counts as available only when the real engine ran and it recognises names; with
// the stub it is always false.
AuditReportSheet* AuditReportSheet::show(QWidget* from, const InspectorSuccess& success) {
  return show(from, Inputs{success.config, success.document, success.result, success.usedStub,
                           !success.usedStub && engineRecognisesNames()});
}

// The factory lambda stores the sheet it builds. If showAdaptiveModal never calls it, nullptr is
// returned.
AuditReportSheet* AuditReportSheet::show(QWidget* from, Inputs inputs) {
  AuditReportSheet* sheet = nullptr;
  showAdaptiveModal(
      from, [&](AdaptiveModal* m) { return sheet = new AuditReportSheet(std::move(inputs), m); }, true);
  return sheet;
}

// host_ is the modal's parent, kept so the saved message appears on a widget that stays after the
// modal is dismissed.
AuditReportSheet::AuditReportSheet(Inputs inputs, AdaptiveModal* modal)
    : QWidget(modal), inputs_(std::move(inputs)), modal_(modal), host_(modal->parentWidget()) {
  setObjectName(QStringLiteral("auditReportSheet"));
  const AppColors& c = appColors(modal);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
  col->setSpacing(12);
  col->addWidget(styledLabel(l10n().auditReportTitle(), "headlineSmall", this));
  QLabel* intro = styledLabel(l10n().auditReportIntro(), "muted", this);
  intro->setWordWrap(true);
  col->addWidget(intro);
  col->addWidget(styledLabel(l10n().auditReportDetailLevel(), "label", this));
  // The click handler casts segment ids straight to AuditReportDetail, so the label order summary,
  // masked, full must match that enum. The selector starts on the first segment.
  const SegmentedChoice choice =
      segmentedChoice({l10n().auditReportDetailSummary(), l10n().auditReportDetailMasked(),
                       l10n().auditReportDetailFull()},
                      {QStringLiteral("detailSummary"), QStringLiteral("detailMasked"), QStringLiteral("detailFull")}, 0, this);
  col->addWidget(choice.frame);
  warning_ = messageBar(IconKind::error,
                        l10n().auditReportFullValuesWarning(), c.warning, QStringLiteral("fullValuesWarning"), this);
  warning_->setVisible(false);
  col->addWidget(warning_);
  connect(choice.group, &QButtonGroup::idClicked, this, [this](int id) {
    detail_ = static_cast<AuditReportDetail>(id);
    warning_->setVisible(detail_ == AuditReportDetail::full);
  });
  col->addStretch();

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  QPushButton* pdf = variantButton(l10n().auditReportSavePdf(), "filled", QStringLiteral("auditSavePdf"), this);
  QPushButton* md =
      variantButton(l10n().auditReportSaveMarkdown(), "outlined", QStringLiteral("auditSaveMarkdown"), this);
  row->addWidget(pdf, 1);
  row->addWidget(md, 1);
  col->addLayout(row);
  QPushButton* shareButton = variantButton(l10n().auditReportShare(), "text", QStringLiteral("auditShare"), this);
  col->addWidget(shareButton);
  buttons_ = {pdf, md, shareButton};
  // The sheet's main answer: it takes the focus on opening (where its ring
  // shows, unlike a segment of the detail selector) and Enter presses it.
  modal_->setDefaultButton(pdf);
  connect(pdf, &QPushButton::clicked, this, &AuditReportSheet::savePdf);
  connect(md, &QPushButton::clicked, this, &AuditReportSheet::saveMarkdown);
  connect(shareButton, &QPushButton::clicked, this, &AuditReportSheet::share);
}

QString AuditReportSheet::documentName() const {
  return inputs_.document ? inputs_.document->name : QStringLiteral("document");
}

AuditReportData AuditReportSheet::dataFor(AuditReportDetail detail, const QString& appVersion) const {
  AuditReportInput in;
  in.documentName = documentName();
  in.generatedAt = QDateTime::currentDateTime();
  in.config = inputs_.config;
  in.engineUsed = !inputs_.usedStub;
  in.nameRecognitionAvailable = inputs_.nameRecognitionAvailable;
  in.detail = detail;
  in.engineLabel = AuditReportService::engineLabelFor(inputs_.usedStub);
  in.appVersion = appVersion;
  in.result = inputs_.result;
  in.profile = matchOf(inputs_.config);
  return AuditReportService::buildData(in);
}

// All three buttons are switched together, so only one export runs at a time.
void AuditReportSheet::setBusy(bool busy) {
  busy_ = busy;
  for (QPushButton* b : buttons_) b->setEnabled(!busy);
}

// The busy guard and the disabled buttons stop a second export while one is pending. done
// re-enables the buttons through a QPointer, so it does nothing once the sheet is gone. If the
// action throws, the buttons are re-enabled and the error is reported. If it returns normally, it
// must call done itself, possibly later from an asynchronous callback.
void AuditReportSheet::run(const std::function<void(const QString&, std::function<void()>)>& action) {
  if (busy_) return;
  setBusy(true);
  QPointer<AuditReportSheet> self(this);
  auto done = [self] {
    if (self) self->setBusy(false);
  };
  try {
    action(applicationVersion(), done);
  } catch (...) {
    done();
    reportSheetError(QStringLiteral("audit report"));
  }
}

void AuditReportSheet::savePdf() {
  run([this](const QString& version, std::function<void()> done) {
    // dataFor runs at the moment of the press, so the report carries the detail level and
    // timestamp of that press.
    const QByteArray pdf = AuditReportService::renderPdf(dataFor(detail_, version));
    saveFile(pdf, {QStringLiteral("pdf")}, QStringLiteral("pdf"), std::move(done));
  });
}

void AuditReportSheet::saveMarkdown() {
  run([this](const QString& version, std::function<void()> done) {
    const QByteArray md = AuditReportService::renderMarkdown(dataFor(detail_, version)).toUtf8();
    saveFile(md, {QStringLiteral("md")}, QStringLiteral("md"), std::move(done));
  });
}

void AuditReportSheet::saveFile(const QByteArray& bytes, const QStringList& extensions, const QString& extension,
                                std::function<void()> done) {
  const QString name = AuditReportService::auditReportFileName(documentName(), QDateTime::currentDateTime(), extension);
  QPointer<AuditReportSheet> self(this);
  QPointer<QWidget> host(host_);
  // finish always calls done first, even when the sheet is gone. On success the snack bar goes to
  // host, which survives the dismiss. On failure it goes to the sheet, which stays open. Any other
  // outcome only re-enables the buttons.
  auto finish = [self, host, done](const ServiceResult<SaveTarget>& outcome) {
    done();
    if (!self) return;
    if (outcome.isDone()) {
      if (host) SnackBar::show(host, l10n().auditReportSaved());
      self->modal_->dismiss();
    } else if (outcome.isFailed()) {
      // A write that failed must not pass for a saved report.
      SnackBar::show(self, outcome.error());
    }
  };
  // If the outcome is not done, or the chosen file does not exist yet, finish handles it. If the
  // file exists, the user is asked. Declining, or a sheet that has gone, only re-enables the
  // buttons; agreeing writes the captured bytes again through overwriteBytes.
  DocumentExportService{}.saveBytes(bytes, extensions, name).then(this, [self, bytes, finish, done](const ServiceResult<SaveTarget>& outcome) {
    if (!self) return done();
    if (!outcome.isDone() || !outcome.value().fileExists) return finish(outcome);
    const QString path = outcome.value().path;
    askOverwrite(self, path, [self, path, bytes, finish, done](bool overwrite) {
      if (!overwrite || !self) return done();
      DocumentExportService{}.overwriteBytes(path, bytes).then(self, finish);
    });
  });
}

// Share always renders Markdown, whichever format buttons exist. Both outcomes show the service's
// message, and the sheet stays open.
void AuditReportSheet::share() {
  run([this](const QString& version, std::function<void()> done) {
    const AuditReportData data = dataFor(detail_, version);
    const QByteArray md = AuditReportService::renderMarkdown(data).toUtf8();
    const QString name = AuditReportService::auditReportFileName(data.documentName, QDateTime::currentDateTime(), QStringLiteral("md"));
    QPointer<AuditReportSheet> self(this);
    DocumentExportService{}.shareBytes(md, name).then(this, [self, done](const ServiceResult<QString>& outcome) {
      done();
      if (self) SnackBar::show(self, DocumentExportService::shareMessage(outcome));
    });
  });
}

}  // namespace pellorin
