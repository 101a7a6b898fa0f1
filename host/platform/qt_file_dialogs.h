// FileDialogService over QFileDialog, opened with open() so no nested event
// loop runs; each dialog deletes itself when it closes.
//
// The dialog's parent is the active window (or none). Extension filters
// match case-insensitively: "PDF" files pass a "pdf" filter. Every dialog
// opens in the folder the user last chose a file or folder in, the home
// folder before that (never the process's working directory).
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

  // The folder the next dialog opens in.
  [[nodiscard]] QString startFolder() const { return startFolder_; }

 private:
  void remember(const QString& folder);
  QString startFolder_ = QDir::homePath();
};

}  // namespace pellorin::host
