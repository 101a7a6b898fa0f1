#include "features/inspector/inspector_host.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringDecoder>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"
#include "features/inspector/inspector_engine.h"
#include "features/inspector/inspector_notifier.h"
#include "features/inspector/inspector_widgets.h"

namespace pellorin {
namespace {

const QString kCopied = QStringLiteral("Copied sanitized markdown to clipboard");

// Writes the file in one go; false when it cannot be written whole.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

QString openDialogFilter() {
  return QStringLiteral(
      "Documents (*.pdf *.docx *.html *.htm *.epub *.txt *.md *.markdown *.csv *.tsv *.xlsx *.xls *.png *.jpg "
      "*.jpeg *.webp)");
}

SourceDocument documentFromFile(const QString& path, const QByteArray& bytes) {
  QString name = path;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  name = name.section(QLatin1Char('/'), -1);
  SourceDocument doc{name, sniffDocumentKind(bytes, name), path, bytes, std::nullopt, std::nullopt};
  if (doc.kind == SourceDocumentKind::text) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (!decode.hasError()) doc.text = text;
  }
  return doc;
}

QFuture<std::optional<SourceDocument>> DefaultInspectorHost::fromSharedPath(const QString& path) {
  if (path.isEmpty()) return QtFuture::makeReadyFuture(std::optional<SourceDocument>());
  return QtConcurrent::run(&FfiBridge::workerPool(), [path]() -> std::optional<SourceDocument> {
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    return documentFromFile(path, *bytes);
  });
}

void DefaultInspectorHost::openFile(QWidget* from) {
  auto* dialog = new QFileDialog(from->window(), QStringLiteral("Open File"), {}, openDialogFilter());
  dialog->setObjectName(QStringLiteral("openFileDialog"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::fileSelected, &inspector_, [this](const QString& path) {
    fromSharedPath(path).then(&inspector_, [this](const std::optional<SourceDocument>& doc) {
      if (doc) inspector_.processDocumentFromSource(*doc);
    });
  });
  dialog->open();
}

void DefaultInspectorHost::openBatch(QWidget* from) { openRoute(from, QStringLiteral("/batch")); }

void DefaultInspectorHost::copyResult(QWidget* from, const InspectorSuccess& success) {
  copyText(success.result.markdown);
  SnackBar::show(from, kCopied);
}

void DefaultInspectorHost::saveResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  auto* dialog = new QFileDialog(from->window(), QStringLiteral("Save Sanitized Markdown"), {},
                                 QStringLiteral("Markdown (*.md)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("md"));
  dialog->selectFile(QStringLiteral("sanitized_document.md"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const QByteArray bytes = success.result.markdown.toUtf8();
  QPointer<QWidget> view(from);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [view, bytes](const QString& path) {
    if (!view) return;
    const bool ok = writeFile(path, bytes);
    SnackBar::show(view, ok ? QStringLiteral("Saved to %1").arg(QFileInfo(path).fileName())
                            : QStringLiteral("Could not save %1").arg(QFileInfo(path).fileName()));
  });
  dialog->open();
}

void DefaultInspectorHost::shareResultMarkdown(QWidget* from, const InspectorSuccess& success) {
  // The desktop has no share sheet: the text goes to the clipboard, ready
  // to be pasted wherever it is to be shared.
  copyText(success.result.markdown);
  SnackBar::show(from, kCopied);
}

void DefaultInspectorHost::exportNotebooklm(QWidget* from, const InspectorSuccess&) {
  openRoute(from, QStringLiteral("/notebook_export"));
}

void DefaultInspectorHost::openAuditReport(QWidget* from, const InspectorSuccess&) {
  openRoute(from, QStringLiteral("/audit_report"));
}

void DefaultInspectorHost::openInAiApp(QWidget* from, const InspectorSuccess& success, AiApp app) {
  copyText(success.result.markdown);
  const QUrl web = app == AiApp::claude ? QUrl(QStringLiteral("https://claude.ai/new"))
                                        : QUrl(QStringLiteral("https://chatgpt.com/"));
  const bool opened = QDesktopServices::openUrl(web);
  SnackBar::show(from, opened ? kCopied
                              : QStringLiteral("Could not open the assistant; the sanitized text is on the clipboard"));
}

void DefaultInspectorHost::openRoute(QWidget* from, const QString& path) {
  SnackBar::show(from, QStringLiteral("%1 is not available in this build").arg(path));
}

void DefaultInspectorHost::copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace pellorin
