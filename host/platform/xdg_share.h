// ShareService for a desktop without a share sheet: the files are written
// into a new private folder (0700, files 0600) under the user's cache
// folder and that folder is opened in the file manager with xdg-open, from
// where the user drags or sends them on.
//
// Answers false when the list is empty, a file cannot be written, or
// xdg-open cannot be started or reports failure; the half-written folder is
// then removed. Folders of earlier shares are removed when a new share
// starts, once they are older than an hour.
#pragma once

#include <memory>

#include "pellorin/app/platform_services.h"
#include "platform/command_runner.h"

namespace pellorin::host {

class XdgShare final : public ShareService {
 public:
  XdgShare(QString rootFolder, std::shared_ptr<CommandRunner> runner);
  // "<cache>/shared" with the process runner.
  XdgShare();

  QFuture<bool> shareFiles(const QList<SharedFile>& files) override;

  // The name a shared file is written under: its base name, with path
  // separators and a leading dot removed; "shared_file" when nothing is left.
  [[nodiscard]] static QString safeName(const QString& name);

 private:
  void removeOldShares() const;

  QString root_;
  std::shared_ptr<CommandRunner> runner_;
};

}  // namespace pellorin::host
