/*
 * Writes exported bytes to files and hands files to the platform's share service. The dialog saves
 * ask the platform file dialog for a path or a folder, then continue on a private writer pool.
 * There writeChosen or writeAll look for non-empty files at the targets before writing each file
 * atomically; the overwrite variants skip both the dialog and that check. An empty path or folder
 * becomes cancelled, an occupied target becomes done with fileExists set and nothing written, and
 * a write error becomes failed with its text.
 */
#include "core/services/document_export_service.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "pellorin/app/atomic_file.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

// The pool is built on first use (a function-local static initializes once, even across threads)
// and is never deleted. At most two writes run at the same time.
QThreadPool& writerPool() {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(2);
    p->setObjectName(QStringLiteral("pellorin.export"));
    return p;
  }();
  return *pool;
}

ServiceResult<SaveTarget> writeChosen(const QString& path, const QByteArray& bytes, bool overwrite) {
  // An empty path, such as a dialog that returned nothing, is cancelled, not failed.
  if (path.isEmpty()) return ServiceResult<SaveTarget>::cancelled();
  // The occupancy check runs only without overwrite. On a hit it answers done with fileExists and
  // writes nothing.
  if (!overwrite && DocumentExportService::existsNonEmpty(path)) {
    return ServiceResult<SaveTarget>::done({.path = path, .fileExists = true});
  }
  // writeFileAtomically answers with an optional error; any error becomes failed with its text.
  if (auto error = writeFileAtomically(path, bytes)) return ServiceResult<SaveTarget>::failed(*error);
  return ServiceResult<SaveTarget>::done({.path = path});
}

QFuture<ServiceResult<SaveTarget>> saveThroughDialog(const QString& title, const QString& defaultName,
                                                     const QStringList& extensions, const QByteArray& bytes) {
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  // Without a dialog service the save fails with a message instead of looking cancelled.
  if (dialogs == nullptr) {
    return QtFuture::makeReadyFuture(ServiceResult<SaveTarget>::failed(QStringLiteral("No save dialog is available.")));
  }
  // This service asks about an existing file itself (fileExists), so the
  // dialog does not ask first.
  return dialogs->saveFile({title, defaultName, extensions, /*confirmOverwrite=*/false}).then(&writerPool(), [bytes](const QString& path) {
    // This continuation runs on the writer pool, and bytes were captured by value for it.
    return writeChosen(path, bytes, false);
  });
}

ServiceResult<SaveTarget> writeAll(const QString& folder, const QList<ExportFile>& files, bool overwrite) {
  if (folder.isEmpty()) return ServiceResult<SaveTarget>::cancelled();
  // Every target is checked before any file is written, so one occupied target leaves the whole
  // folder untouched.
  if (!overwrite) {
    for (const ExportFile& f : files) {
      if (DocumentExportService::existsNonEmpty(DocumentExportService::joinPath(folder, f.name))) {
        return ServiceResult<SaveTarget>::done({.path = folder, .fileExists = true});
      }
    }
  }
  // Files are written in list order. The first failure stops the loop, and the files written
  // before it stay.
  for (const ExportFile& f : files) {
    if (auto error = writeFileAtomically(DocumentExportService::joinPath(folder, f.name), f.bytes)) {
      return ServiceResult<SaveTarget>::failed(*error);
    }
  }
  return ServiceResult<SaveTarget>::done({.path = folder});
}

QFuture<ServiceResult<QString>> share(const QList<SharedFile>& files) {
  ShareService* service = PlatformServices::instance().share();
  // No share service or an empty list fails with an empty error, which shareMessage turns into the
  // file-manager text.
  if (service == nullptr || files.isEmpty()) return QtFuture::makeReadyFuture(ServiceResult<QString>::failed({}));
  return service->shareFiles(files);
}

}  // namespace

bool DocumentExportService::existsNonEmpty(const QString& path) {
  const QFileInfo info(path);
  // A folder at the path is no file to overwrite; writing there fails and says so.
  return info.isFile() && info.size() > 0;
}

QString DocumentExportService::joinPath(const QString& folder, const QString& name) {
  // Names come from documents the user opened; a name with separators or
  // ".." must not write outside the chosen folder.
  QString base = name;
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Only the last component is kept. "a\\..\\b.md" becomes "a/../b.md" and then "b.md", so folder
  // "/out" or "/out/" both give "/out/b.md".
  base = base.section(QLatin1Char('/'), -1);
  // A name ending in a separator, or "." or "..", leaves no usable base, so "file" is used; for
  // example "sub/" gives "file".
  if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) base = QStringLiteral("file");
  return folder.endsWith(QLatin1Char('/')) ? folder + base : folder + QLatin1Char('/') + base;
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::saveAsMarkdown(const DocumentText& markdown,
                                                                         const QString& fileName) const {
  // An empty name falls back to the default name, and the dialog offers only the "md" extension.
  return saveThroughDialog(QLatin1String(kMarkdownDialogTitle),
                           fileName.isEmpty() ? QLatin1String(kDefaultMarkdownName) : fileName,
                           {QStringLiteral("md")}, markdown.toUtf8());
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::overwriteMarkdown(const QString& path,
                                                                            const DocumentText& markdown) const {
  // Goes through overwriteBytes: no dialog and no occupancy check.
  return overwriteBytes(path, markdown.toUtf8());
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::saveBytes(const QByteArray& bytes,
                                                                    const QStringList& extensions,
                                                                    const QString& fileName) const {
  // Unlike saveAsMarkdown, the name is passed as given, even when empty.
  return saveThroughDialog(QLatin1String(kReportDialogTitle), fileName, extensions, bytes);
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::overwriteBytes(const QString& path,
                                                                         const QByteArray& bytes) const {
  // Runs on the writer pool with overwrite set, so an existing file is replaced; an empty path is
  // still cancelled.
  return QtConcurrent::run(&writerPool(), [path, bytes] { return writeChosen(path, bytes, true); });
}

QFuture<ServiceResult<QString>> DocumentExportService::shareMarkdown(const DocumentText& markdown,
                                                                     const QString& fileName) const {
  return share({{fileName.isEmpty() ? QLatin1String(kDefaultMarkdownName) : fileName, markdown.toUtf8(),
                 QLatin1String(kMarkdownMimeType)}});
}

QFuture<ServiceResult<QString>> DocumentExportService::shareBytes(const QByteArray& bytes, const QString& name) const {
  // Uses the markdown MIME type whatever the name.
  return share({{name, bytes, QLatin1String(kMarkdownMimeType)}});
}

QFuture<ServiceResult<QString>> DocumentExportService::shareFiles(const QList<ExportFile>& files) const {
  QList<SharedFile> shared;
  // Every file gets the markdown MIME type too, whatever its extension.
  for (const ExportFile& f : files) shared.append({f.name, f.bytes, QLatin1String(kMarkdownMimeType)});
  return share(shared);
}

QString DocumentExportService::shareMessage(const ServiceResult<QString>& outcome) {
  if (outcome.isDone()) {
    // A done result with an empty value means there is no folder to name, so only "Shared." is
    // shown.
    return outcome.value().isEmpty()
               ? QStringLiteral("Shared.")
               : QStringLiteral("The shared files are in %1, opened in your file manager.").arg(outcome.value());
  }
  // This desktop has no share sheet: sharing writes the files into a folder
  // and opens it in the file manager, so the failure is one of those steps.
  if (outcome.error().isEmpty()) return QStringLiteral("Could not open the shared files in a file manager.");
  return QStringLiteral("Could not share the files: %1").arg(outcome.error());
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::saveAllToDirectory(const QList<ExportFile>& files,
                                                                             bool overwrite,
                                                                             const QString& dialogTitle) const {
  // An empty list is cancelled before any dialog opens.
  if (files.isEmpty()) return QtFuture::makeReadyFuture(ServiceResult<SaveTarget>::cancelled());
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  if (dialogs == nullptr) {
    return QtFuture::makeReadyFuture(
        ServiceResult<SaveTarget>::failed(QStringLiteral("No folder dialog is available.")));
  }
  // An empty folder from the dialog reaches writeAll, which answers cancelled.
  return dialogs->chooseDirectory(dialogTitle).then(&writerPool(), [files, overwrite](const QString& folder) {
    return writeAll(folder, files, overwrite);
  });
}

QFuture<ServiceResult<SaveTarget>> DocumentExportService::writeAllToDirectory(const QString& folder,
                                                                              const QList<ExportFile>& files,
                                                                              bool overwrite) const {
  if (files.isEmpty()) return QtFuture::makeReadyFuture(ServiceResult<SaveTarget>::cancelled());
  // Same two-pass write as the dialog path, on the writer pool; an empty folder is cancelled here
  // too.
  return QtConcurrent::run(&writerPool(), [folder, files, overwrite] { return writeAll(folder, files, overwrite); });
}

// The service holds no state, so the provider just makes one per scope.
const Provider<DocumentExportService> documentExportServiceProvider{
    "documentExportServiceProvider", [](ProviderScope&) { return std::make_shared<DocumentExportService>(); }};

}  // namespace pellorin
