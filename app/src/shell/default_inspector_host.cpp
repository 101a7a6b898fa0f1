/*
 * Carries out the inspector's user actions by calling the intake, export, clipboard and deep-link
 * services, and shows each outcome in a snack bar on the widget that asked. Asynchronous calls
 * continue in then() callbacks. These callbacks hold the asking widget in a QPointer, so most of
 * them do nothing once that widget is gone. A save that meets an existing file asks before
 * overwriting and writes only on a yes. sanitizedMarkdownFileName derives the name suggested for
 * saves and shares.
 */
#include "shell/default_inspector_host.h"

#include <QPointer>
#include <QRegularExpression>

#include "core/screens/inspector/inspector_notifier.h"
#include "core/services/clipboard_service.h"
#include "core/services/document_export_service.h"
#include "core/services/document_intake_service.h"
#include "features/batch/batch_screen.h"
#include "features/export_sheets/audit_report_sheet.h"
#include "features/export_sheets/notebooklm_export_sheet.h"
#include "features/export_sheets/sheet_parts.h"
#include "shared/models/notebooklm_splitter.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

// The answer to a finished save, for the view that asked: saved, or why
// not. A cancelled dialog says nothing.
void reportSave(QWidget* view, const ServiceResult<SaveTarget>& outcome) {
  if (outcome.isDone()) SnackBar::show(view, l10n().actionsMarkdownSaved());
  else if (outcome.isFailed()) SnackBar::show(view, outcome.error());
}

}  // namespace

QString sanitizedMarkdownFileName(const std::optional<SourceDocument>& document) {
  if (!document || document->name.trimmed().isEmpty()) return QStringLiteral("sanitized_document.md");
  // A plain name (letters, digits, hyphens) needs no quoting in a shell or a
  // link: "Batch (2 files)" gives batch-2-files-sanitized.md.
  QString stem = document->name.trimmed();
  // dot > 0 keeps a name that begins with its only dot whole, and only the last extension goes:
  // "a.tar.gz" becomes "a.tar", then "a-tar-sanitized.md"; ".notes" becomes "-notes", then
  // "notes-sanitized.md".
  if (const qsizetype dot = stem.lastIndexOf(QLatin1Char('.')); dot > 0) stem.truncate(dot);
  static const QRegularExpression other(QStringLiteral("[^\\p{L}\\p{N}]+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  // Each run of characters that is neither a letter nor a digit, in any script, becomes a single
  // hyphen before the edge hyphens are stripped: "Q3 Ümsatz.docx" gives "q3-ümsatz".
  stem = stem.toLower().replace(other, QStringLiteral("-"));
  while (stem.startsWith(QLatin1Char('-'))) stem.remove(0, 1);
  while (stem.endsWith(QLatin1Char('-'))) stem.chop(1);
  // A name of nothing but punctuation, such as "()" or "---.txt", leaves no stem and falls back to
  // the generic name.
  if (stem.isEmpty()) return QStringLiteral("sanitized_document.md");
  return stem + QStringLiteral("-sanitized.md");
}

void DefaultInspectorHost::openFile(QWidget* from) {
  QPointer<QWidget> view(from);
  // The chosen file is processed even when the asking view has gone in the meantime; only the pop
  // home needs the view.
  DocumentIntakeService{}.pickPath().then(&inspector_, [this, view](const ServiceResult<QString>& path) {
    // A cancelled or failed pick leaves both the navigation and the inspector as they were.
    if (!path.isDone()) return;
    // Back to the home page before the run starts, so no other page is left stacked over the
    // inspector.
    if (Navigator* nav = view ? Navigator::of(view) : nullptr) nav->popToHome();
    inspector_.processFile(path.value());
  });
}

void DefaultInspectorHost::openBatch(QWidget* from) { openBatchScreen(from); }

void DefaultInspectorHost::copyResult(QWidget* from, const InspectorSuccess& success) {
  copyText(success.result.markdown);
  SnackBar::show(from, l10n().actionsMarkdownCopied());
}

void DefaultInspectorHost::saveResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  // Captured by value in each callback below, so the text outlives this call through the overwrite
  // question and the second write.
  const DocumentText markdown = success.result.markdown;
  QPointer<QWidget> view(from);
  DocumentExportService{}.saveAsMarkdown(markdown, sanitizedMarkdownFileName(success.document)).then(from, [view, markdown](const ServiceResult<SaveTarget>& outcome) {
    if (!view) return;
    // Any outcome other than a done save onto an existing file is final and is reported now. An
    // existing file is written only after the user agrees.
    if (!outcome.isDone() || !outcome.value().fileExists) return reportSave(view, outcome);
    const QString path = outcome.value().path;
    askOverwrite(view, path, [view, path, markdown](bool overwrite) {
      // A no, or a view closed while the question was open, drops the save without a message.
      if (!overwrite || !view) return;
      DocumentExportService{}.overwriteMarkdown(path, markdown).then(view, [view](const ServiceResult<SaveTarget>& written) {
        if (view) reportSave(view, written);
      });
    });
  });
}

void DefaultInspectorHost::shareResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  QPointer<QWidget> view(from);
  DocumentExportService{}.shareMarkdown(success.result.markdown, sanitizedMarkdownFileName(success.document)).then(from, [view](const ServiceResult<QString>& outcome) {
    if (view) SnackBar::show(view, DocumentExportService::shareMessage(outcome));
  });
}

void DefaultInspectorHost::exportNotebooklm(QWidget* from, const InspectorSuccess& success) {
  NotebooklmExportSheet::show(from, success);
}

void DefaultInspectorHost::openAuditReport(QWidget* from, const InspectorSuccess& success) {
  AuditReportSheet::show(from, success);
}

void DefaultInspectorHost::openInAiApp(QWidget* from, const InspectorSuccess& success, AiApp app) {
  // The text is on the clipboard before the launch starts, so it is there to paste whatever the
  // launch reports.
  copyText(success.result.markdown);
  QPointer<QWidget> view(from);
  // Said only once something opened: the launch answers from the desktop
  // opener's exit status, not from its start.
  DeepLinkService{}.launch(app).then(from, [view, app](bool opened) {
    if (!view) return;
    // A failed launch says so; otherwise the message names the app that was asked for.
    SnackBar::show(view, !opened ? l10n().actionsAiAppNotOpened()
                         : app == AiApp::claude ? l10n().actionsOpeningClaude()
                                                : l10n().actionsOpeningChatGpt());
  });
}

void DefaultInspectorHost::openRoute(QWidget* from, const QString& path) {
  Navigator* nav = Navigator::of(from);
  // A missing navigator and a route that pushNamed refuses both end in the same snack bar rather
  // than in silence.
  if (nav && nav->pushNamed(path)) return;
  SnackBar::show(from, l10n().actionsScreenUnavailable());
}

void DefaultInspectorHost::copyText(const DocumentText& text) { ClipboardService{}.copy(text); }

}  // namespace pellorin
