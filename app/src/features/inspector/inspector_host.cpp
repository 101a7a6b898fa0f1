/*
 * Carries out the inspector screen's host actions on the GUI thread through the PlatformServices
 * singleton: file dialogs, sharing, link launching and the clipboard. A picked or shared file is
 * read on the FFI bridge's worker pool, turned into a SourceDocument and handed back to the
 * inspector on its own thread. Each result action works on the markdown of the success state
 * passed in. Most actions do nothing when the platform lacks the service they need. Outcomes are
 * reported with a SnackBar on the asking view, which is guarded by QPointer wherever the reply
 * comes later.
 */
#include "features/inspector/inspector_host.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"
#include "features/export_sheets/audit_report_sheet.h"
#include "features/export_sheets/notebooklm_export_sheet.h"
#include "features/inspector/inspector_engine.h"
#include "features/inspector/inspector_notifier.h"
#include "features/inspector/inspector_widgets.h"
#include "pellorin/app/platform_services.h"
#include "shell/navigator.h"
#include "shell/routes.h"

namespace pellorin {
namespace {

// Shown by copyResult whether or not a clipboard service exists, since copyText reports no result.
const QString kCopied = QStringLiteral("Copied sanitized markdown to clipboard");

// Writes the file in one go; false when it cannot be written whole.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Truncate drops any older, longer content so the file holds exactly these bytes.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write or a failed flush both count as failure; empty bytes give an empty file and
  // true.
  return file.write(bytes) == bytes.size() && file.flush();
}

PlatformServices& platform() { return PlatformServices::instance(); }

}  // namespace

// Filter for the open dialog; htm and markdown are offered beside html and md so either spelling
// can be picked, while fromSharedPath itself accepts any path.
QStringList openDialogExtensions() {
  return {QStringLiteral("pdf"),  QStringLiteral("docx"), QStringLiteral("html"),     QStringLiteral("htm"),
          QStringLiteral("epub"), QStringLiteral("txt"),  QStringLiteral("md"),       QStringLiteral("markdown"),
          QStringLiteral("csv"),  QStringLiteral("tsv"),  QStringLiteral("xlsx"),     QStringLiteral("xls"),
          QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),     QStringLiteral("webp")};
}

SourceDocument documentFromFile(const QString& path, const QByteArray& bytes) {
  // Both separators become '/' before the last section is taken, so "C:\docs\a.pdf" and
  // "/docs/a.pdf" both give the name "a.pdf".
  QString name = path;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  name = name.section(QLatin1Char('/'), -1);
  SourceDocument doc{name, sniffDocumentKind(bytes, name), path, bytes, std::nullopt, std::nullopt};
  // Only text kinds are decoded; the stateless decoder gets all bytes at once, and on any invalid
  // UTF-8 the decoded string is dropped and doc.text keeps its initial value.
  if (doc.kind == SourceDocumentKind::text) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (!decode.hasError()) doc.text = text;
  }
  return doc;
}

QFuture<std::optional<SourceDocument>> DefaultInspectorHost::fromSharedPath(const QString& path) {
  // An empty path completes at once with no document, without touching the worker pool.
  if (path.isEmpty()) return QtFuture::makeReadyFuture(std::optional<SourceDocument>());
  // Reading and sniffing run off the GUI thread; a failed read yields an empty optional rather
  // than an error.
  return QtConcurrent::run(&FfiBridge::workerPool(), [path]() -> std::optional<SourceDocument> {
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    return documentFromFile(path, *bytes);
  });
}

void DefaultInspectorHost::openFile(QWidget* from) {
  FileDialogService* dialogs = platform().fileDialogs();
  if (!dialogs) return;
  // The dialog replies later; QPointer lets the continuation see whether the asking view was
  // destroyed meanwhile.
  QPointer<QWidget> view(from);
  dialogs->openFiles({QStringLiteral("Open File"), openDialogExtensions(), false})
      .then(&inspector_, [this, view](const QStringList& paths) {
        // Cancelling gives no paths; more than one path is ignored as well, since the dialog asks
        // for a single file.
        if (paths.size() != 1) return;
        // Returns to the home screen before the load starts, so the inspector shows the new
        // document; a missing view or navigator just skips this step.
        if (Navigator* nav = view ? Navigator::of(view) : nullptr) nav->popToHome();
        fromSharedPath(paths.first()).then(&inspector_, [this](const std::optional<SourceDocument>& doc) {
          // A document that could not be read is dropped without a message.
          if (doc) inspector_.processDocumentFromSource(*doc);
        });
      });
}

void DefaultInspectorHost::openBatch(QWidget* from) { openRoute(from, routes::kBatch); }

void DefaultInspectorHost::copyResult(QWidget* from, const InspectorSuccess& success) {
  copyText(success.result.markdown);
  SnackBar::show(from, kCopied);
}

void DefaultInspectorHost::saveResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  FileDialogService* dialogs = platform().fileDialogs();
  if (!dialogs) return;
  // Encoded before the dialog opens, so the file holds the result shown at request time even if
  // the screen changes while the dialog is up.
  const QByteArray bytes = success.result.markdown.toUtf8();
  QPointer<QWidget> view(from);
  dialogs->saveFile({QStringLiteral("Save Sanitized Markdown"), QStringLiteral("sanitized_document.md"),
                     {QStringLiteral("md")}})
      .then(from, [view, bytes](const QString& path) {
        // An empty path means the user cancelled; a destroyed view has nowhere to show the
        // message.
        if (path.isEmpty() || !view) return;
        const QString name = QFileInfo(path).fileName();
        // The failure message names only the file, e.g. "/home/u/out.md" gives "Could not save
        // out.md".
        SnackBar::show(view, writeFile(path, bytes) ? QStringLiteral("Saved markdown file successfully")
                                                    : QStringLiteral("Could not save %1").arg(name));
      });
}

void DefaultInspectorHost::shareResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  ShareService* share = platform().share();
  QPointer<QWidget> view(from);
  if (!share) return;
  share->shareFiles({{QStringLiteral("sanitized_document.md"), success.result.markdown.toUtf8(),
                      QStringLiteral("text/markdown")}})
      .then(from, [view](bool shared) {
        // Only failure is reported; a true result stays silent.
        if (view && !shared) SnackBar::show(view, QStringLiteral("Could not open the share sheet. Please try again."));
      });
}

void DefaultInspectorHost::exportNotebooklm(QWidget* from, const InspectorSuccess& success) {
  NotebooklmExportSheet::show(from, success);
}

void DefaultInspectorHost::openAuditReport(QWidget* from, const InspectorSuccess& success) {
  AuditReportSheet::show(from, success);
}

void DefaultInspectorHost::openInAiApp(QWidget* from, const InspectorSuccess& success, AiApp app) {
  // Copied first, so the failure message, which says the markdown is on the clipboard, holds
  // whenever a clipboard service exists.
  copyText(success.result.markdown);
  LinkLauncherService* links = platform().linkLauncher();
  const bool claude = app == AiApp::claude;
  const QString scheme = claude ? QStringLiteral("claude") : QStringLiteral("chatgpt");
  bool opened = false;
  if (links) {
    // The app's own scheme is tried only when a handler is registered; otherwise, or if opening it
    // fails, the web address is used. Without a link service nothing opens and the failure message
    // is shown.
    if (links->hasHandler(scheme)) opened = links->openUrl(QUrl(scheme + QStringLiteral("://")));
    if (!opened)
      opened = links->openUrl(claude ? QUrl(QStringLiteral("https://claude.ai/new"))
                                     : QUrl(QStringLiteral("https://chatgpt.com/")));
  }
  const QString failed = QStringLiteral("Could not open the AI app. The sanitized markdown is on your clipboard.");
  SnackBar::show(from, !opened  ? failed
                       : claude ? QStringLiteral("Copied to clipboard \u2014 opening Claude\u2026")
                                : QStringLiteral("Copied to clipboard \u2014 opening ChatGPT\u2026"));
}

void DefaultInspectorHost::openRoute(QWidget* from, const QString& path) {
  Navigator* nav = Navigator::of(from);
  // A missing navigator and a refused route both end in the same message.
  if (nav && nav->pushNamed(path)) return;
  SnackBar::show(from, QStringLiteral("This screen is not available yet"));
}

void DefaultInspectorHost::copyText(const QString& text) {
  // Without a clipboard service the text is silently not copied.
  if (ClipboardAccessService* clipboard = platform().clipboard()) clipboard->setText(text);
}

}  // namespace pellorin
