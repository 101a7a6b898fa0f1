// FileDialogService over QFileDialog, opened with open() so no nested event
// loop runs; each dialog deletes itself when it closes.
//
// The dialog's parent is the active window (or none). Extension filters
// match case-insensitively: "PDF" files pass a "pdf" filter. Two folders are
// remembered, one for opening documents and one for saving (files and the
// folder an export goes to): the open dialog starts where the user last
// opened a document, the save and folder dialogs where the user last saved,
// the home folder before that (never the process's working directory). A
// dialog opens at 900 x 600 (within 90% of its screen), with the file list's
// size, type and date columns as wide as their texts and the name taking
// the rest.
#pragma once

#include <QDir>
#include <QString>

#include "pellorin/app/platform_services.h"

namespace pellorin::host {

class QtFileDialogs final : public FileDialogService {
 public:
  QFuture<QStringList> openFiles(const OpenFileRequest& request) override;
  QFuture<QString> saveFile(const SaveFileRequest& request) override;
  QFuture<QString> chooseDirectory(const QString& title) override;

  // The name filter for extensions ("Supported files (*.pdf *.docx)");
  // "All files (*)" when there are none.
  [[nodiscard]] static QString nameFilter(const QStringList& extensions);

  // The folders the next open dialog and the next save or folder dialog
  // open in.
  [[nodiscard]] QString openFolder() const { return openFolder_; }
  [[nodiscard]] QString saveFolder() const { return saveFolder_; }

 private:
  static void remember(QString& slot, const QString& folder);
  QString openFolder_ = QDir::homePath();
  QString saveFolder_ = QDir::homePath();
};

}  // namespace pellorin::host
