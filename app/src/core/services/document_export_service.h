// DocumentExportService: how results leave the application as files: saved
// through the save dialog, written into a folder, or handed to other
// applications (the platform's share service).
//
// Usage (GUI thread):
//   export.saveAsMarkdown(markdown).then(this, [this](const SaveOutcome& o) {
//     switch (o.result) { case SaveResult::saved: ...; case SaveResult::fileExists: askOverwrite(*o.path); ...
//                         case SaveResult::failed: showError(o.error); case SaveResult::cancelled: break; }
//   });
//
// Files are written with writeFileAtomically (on a worker thread): a
// failed write leaves any earlier file as it was. A write that fails is `failed`
// with the reason, never `cancelled`: the user must not believe a file was
// saved, or silently lose the chance to retry. A non-empty file at the
// chosen path is never replaced without the caller's overwrite call.
//
// Thread safety: a constant service; call from the GUI thread (dialogs).
// Futures finish on worker threads: continue with .then(context, ...).
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/providers/provider_scope.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {

enum class SaveResult { saved, cancelled, fileExists, failed };

struct SaveOutcome {
  std::optional<QString> path;  // the file (or folder) chosen; none when cancelled
  SaveResult result = SaveResult::cancelled;
  QString error;  // for `failed`: "Could not save sanitized_document.md: Permission denied."

  bool operator==(const SaveOutcome&) const = default;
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

  [[nodiscard]] QFuture<SaveOutcome> saveAsMarkdown(const QString& markdown) const;
  [[nodiscard]] QFuture<SaveOutcome> overwriteMarkdown(const QString& path, const QString& markdown) const;
  [[nodiscard]] QFuture<SaveOutcome> saveBytes(const QByteArray& bytes, const QStringList& extensions,
                                               const QString& fileName) const;
  [[nodiscard]] QFuture<SaveOutcome> overwriteBytes(const QString& path, const QByteArray& bytes) const;

  // Whether the files were handed over and where the user finds them; not
  // shared on any failure (an empty list included).
  [[nodiscard]] QFuture<ShareOutcome> shareMarkdown(const QString& markdown) const;
  [[nodiscard]] QFuture<ShareOutcome> shareBytes(const QByteArray& bytes, const QString& name) const;
  [[nodiscard]] QFuture<ShareOutcome> shareFiles(const QList<ExportFile>& files) const;
  // What a finished share tells the user: where the files are, or
  // "Could not open the share sheet. Please try again." followed by the
  // reason when the platform gave one.
  [[nodiscard]] static QString shareMessage(const ShareOutcome& outcome);

  // Lets the user choose a folder and writes every file into it, in order.
  // Unless `overwrite`, answers fileExists and writes nothing when any
  // target exists and is not empty. On a failed write the files written
  // before it stay, and the answer is `failed`.
  [[nodiscard]] QFuture<SaveOutcome> saveAllToDirectory(const QList<ExportFile>& files, bool overwrite = false) const;

  // A folder path joined with the base name of `name`, with exactly one
  // slash between.
  [[nodiscard]] static QString joinPath(const QString& folder, const QString& name);
  // True when a file exists at the path and is not empty.
  [[nodiscard]] static bool existsNonEmpty(const QString& path);
};

extern const Provider<DocumentExportService> documentExportServiceProvider;

}  // namespace pellorin
