// DocumentExportService: how results leave the application as files: saved
// through the save dialog, written into a folder, or handed to other
// applications (the platform's share service).
//
// Usage (GUI thread):
//   export.saveAsMarkdown(markdown).then(this, [this](const ServiceResult<SaveTarget>& r) {
//     if (r.isDone() && r.value().fileExists) askOverwrite(r.value().path);
//     else if (r.isDone()) showSaved();
//     else if (r.isFailed()) showError(r.error());   // cancelled: nothing to show
//   });
//
// Files are written with writeFileAtomically (on a worker thread): a
// failed write leaves any earlier file as it was. A write that fails is
// failed with the reason, never cancelled: the user must not believe a
// file was saved, or silently lose the chance to retry. A non-empty file at
// the chosen path is never replaced without the caller's overwrite call.
//
// Thread safety: a constant service; call from the GUI thread (dialogs).
// Futures finish on worker threads: continue with .then(context, ...).
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/providers/provider_scope.h"
#include "pellorin/app/platform_services.h"
#include "pellorin/app/service_result.h"
#include "shared/models/document_text.h"

namespace pellorin {

// Where a save that was done went: the file (or folder) chosen. With
// `fileExists` nothing was written, because a non-empty file is at the path
// (for a folder: at one of the targets); the caller asks the user and then
// calls the matching overwrite with `path`. A failed save says
// "Could not save sanitized_document.md: Permission denied."
struct SaveTarget {
  QString path;
  bool fileExists = false;

  friend bool operator==(const SaveTarget&, const SaveTarget&) = default;
};

struct ExportFile {
  QString name;
  QByteArray bytes;
};

class DocumentExportService {
 public:
  static constexpr const char* kMarkdownDialogTitle = "Save Sanitized Markdown";
  static constexpr const char* kReportDialogTitle = "Privacy Audit Report";
  static constexpr const char* kDefaultMarkdownName = "sanitized_document.md";
  static constexpr const char* kMarkdownMimeType = "text/markdown";

  // `fileName` is the name the dialog suggests (kDefaultMarkdownName when
  // empty); shareMarkdown gives the shared file that name.
  // A UTF-8 text is written as its own bytes, without a UTF-16 copy.
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> saveAsMarkdown(const DocumentText& markdown,
                                                                  const QString& fileName = {}) const;
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> overwriteMarkdown(const QString& path,
                                                                     const DocumentText& markdown) const;
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> saveBytes(const QByteArray& bytes, const QStringList& extensions,
                                                             const QString& fileName) const;
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> overwriteBytes(const QString& path, const QByteArray& bytes) const;

  // Done when the files were handed over, with the folder where the user
  // finds them (empty when there is no such place); failed on any failure
  // (an empty list included), with the platform's reason when it gave one.
  [[nodiscard]] QFuture<ServiceResult<QString>> shareMarkdown(const DocumentText& markdown,
                                                               const QString& fileName = {}) const;
  [[nodiscard]] QFuture<ServiceResult<QString>> shareBytes(const QByteArray& bytes, const QString& name) const;
  [[nodiscard]] QFuture<ServiceResult<QString>> shareFiles(const QList<ExportFile>& files) const;
  // What a finished share tells the user: where the files are, or what
  // failed: the platform's reason when it gave one, else that the files
  // could not be opened in a file manager.
  [[nodiscard]] static QString shareMessage(const ServiceResult<QString>& outcome);

  // Lets the user choose a folder and writes every file into it, in order.
  // Unless `overwrite`, answers fileExists and writes nothing when any
  // target exists and is not empty. On a failed write the files written
  // before it stay, and the answer is failed. `dialogTitle` says what the
  // folder is for (the desktop's own title, "Find Directory", says
  // nothing).
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> saveAllToDirectory(const QList<ExportFile>& files,
                                                                      bool overwrite = false,
                                                                      const QString& dialogTitle = {}) const;
  // The same into a folder already chosen (no dialog): an overwrite the
  // user confirmed for that folder lands in that folder and nowhere else.
  [[nodiscard]] QFuture<ServiceResult<SaveTarget>> writeAllToDirectory(const QString& folder,
                                                                       const QList<ExportFile>& files,
                                                                       bool overwrite) const;

  // A folder path joined with the base name of `name`, with exactly one
  // slash between.
  [[nodiscard]] static QString joinPath(const QString& folder, const QString& name);
  // True when a file exists at the path and is not empty.
  [[nodiscard]] static bool existsNonEmpty(const QString& path);
};

extern const Provider<DocumentExportService> documentExportServiceProvider;

}  // namespace pellorin
