#include "core/services/document_export_service.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "pellorin/app/atomic_file.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

QThreadPool& writerPool() {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(2);
    p->setObjectName(QStringLiteral("pellorin.export"));
    return p;
  }();
  return *pool;
}

SaveOutcome writeChosen(const QString& path, const QByteArray& bytes, bool overwrite) {
  if (path.isEmpty()) return {std::nullopt, SaveResult::cancelled, {}};
  if (!overwrite && DocumentExportService::existsNonEmpty(path)) return {path, SaveResult::fileExists, {}};
  if (auto error = writeFileAtomically(path, bytes)) return {path, SaveResult::failed, *error};
  return {path, SaveResult::saved, {}};
}

QFuture<SaveOutcome> saveThroughDialog(const QString& title, const QString& defaultName,
                                       const QStringList& extensions, const QByteArray& bytes) {
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  if (dialogs == nullptr) {
    return QtFuture::makeReadyFuture(SaveOutcome{std::nullopt, SaveResult::failed, QStringLiteral("No save dialog is available.")});
  }
  return dialogs->saveFile({title, defaultName, extensions}).then(&writerPool(), [bytes](const QString& path) {
    return writeChosen(path, bytes, false);
  });
}

QFuture<ShareOutcome> share(const QList<SharedFile>& files) {
  ShareService* service = PlatformServices::instance().share();
  if (service == nullptr || files.isEmpty()) return QtFuture::makeReadyFuture(ShareOutcome::failed());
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
  base = base.section(QLatin1Char('/'), -1);
  if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) base = QStringLiteral("file");
  return folder.endsWith(QLatin1Char('/')) ? folder + base : folder + QLatin1Char('/') + base;
}

QFuture<SaveOutcome> DocumentExportService::saveAsMarkdown(const QString& markdown) const {
  return saveThroughDialog(QLatin1String(kMarkdownDialogTitle), QLatin1String(kDefaultMarkdownName),
                           {QStringLiteral("md")}, markdown.toUtf8());
}

QFuture<SaveOutcome> DocumentExportService::overwriteMarkdown(const QString& path, const QString& markdown) const {
  return overwriteBytes(path, markdown.toUtf8());
}

QFuture<SaveOutcome> DocumentExportService::saveBytes(const QByteArray& bytes, const QStringList& extensions,
                                                      const QString& fileName) const {
  return saveThroughDialog(QLatin1String(kReportDialogTitle), fileName, extensions, bytes);
}

QFuture<SaveOutcome> DocumentExportService::overwriteBytes(const QString& path, const QByteArray& bytes) const {
  return QtConcurrent::run(&writerPool(), [path, bytes] { return writeChosen(path, bytes, true); });
}

QFuture<ShareOutcome> DocumentExportService::shareMarkdown(const QString& markdown) const {
  return share({{QLatin1String(kDefaultMarkdownName), markdown.toUtf8(), QLatin1String(kMarkdownMimeType)}});
}

QFuture<ShareOutcome> DocumentExportService::shareBytes(const QByteArray& bytes, const QString& name) const {
  return share({{name, bytes, QLatin1String(kMarkdownMimeType)}});
}

QFuture<ShareOutcome> DocumentExportService::shareFiles(const QList<ExportFile>& files) const {
  QList<SharedFile> shared;
  for (const ExportFile& f : files) shared.append({f.name, f.bytes, QLatin1String(kMarkdownMimeType)});
  return share(shared);
}

QString DocumentExportService::shareMessage(const ShareOutcome& outcome) {
  if (outcome.shared) {
    return outcome.place.isEmpty()
               ? QStringLiteral("Shared.")
               : QStringLiteral("The shared files are in %1, opened in your file manager.").arg(outcome.place);
  }
  const QString failed = QStringLiteral("Could not open the share sheet. Please try again.");
  return outcome.error.isEmpty() ? failed : failed + QLatin1Char(' ') + outcome.error;
}

QFuture<SaveOutcome> DocumentExportService::saveAllToDirectory(const QList<ExportFile>& files, bool overwrite) const {
  if (files.isEmpty()) return QtFuture::makeReadyFuture(SaveOutcome{});
  FileDialogService* dialogs = PlatformServices::instance().fileDialogs();
  if (dialogs == nullptr) {
    return QtFuture::makeReadyFuture(SaveOutcome{std::nullopt, SaveResult::failed, QStringLiteral("No folder dialog is available.")});
  }
  return dialogs->chooseDirectory(QString()).then(&writerPool(), [files, overwrite](const QString& folder) {
    if (folder.isEmpty()) return SaveOutcome{};
    if (!overwrite) {
      for (const ExportFile& f : files) {
        if (existsNonEmpty(joinPath(folder, f.name))) return SaveOutcome{folder, SaveResult::fileExists, {}};
      }
    }
    for (const ExportFile& f : files) {
      if (auto error = writeFileAtomically(joinPath(folder, f.name), f.bytes)) {
        return SaveOutcome{folder, SaveResult::failed, *error};
      }
    }
    return SaveOutcome{folder, SaveResult::saved, {}};
  });
}

const Provider<DocumentExportService> documentExportServiceProvider{
    "documentExportServiceProvider", [](ProviderScope&) { return std::make_shared<DocumentExportService>(); }};

}  // namespace pellorin
