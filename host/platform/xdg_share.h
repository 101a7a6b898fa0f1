// ShareService for a desktop without a share sheet: the files are written
// into a new private folder (0700, files 0600) under the user's cache
// folder and that folder is opened in the file manager with xdg-open, from
// where the user drags or sends them on. The outcome names that folder.
//
// Not shared when the list is empty, a file cannot be written (the error
// says which and why), or xdg-open cannot be started or exits with a
// failure status (no file manager); the half-made folder is then removed.
//
// Shared files can hold a document's content (a "Full values" audit report
// holds the original personal data), so they do not outlive the program:
// removeAllShares() empties the root folder, and the program calls it when
// it starts (what a crashed run left) and when it quits. Folders of
// earlier shares of a long session go when a new share starts, once they
// are older than an hour.
#pragma once

#include <memory>

#include "pellorin/app/platform_services.h"
#include "platform/command_runner.h"

namespace pellorin::host {

class XdgShare final : public ShareService {
 public:
  XdgShare(QString rootFolder, std::shared_ptr<CommandRunner> runner);
  // defaultRoot() with the process runner.
  XdgShare();

  QFuture<ServiceResult<QString>> shareFiles(const QList<SharedFile>& files) override;

  // Removes every share folder under the root (never following links).
  void removeAllShares() const;

  // "<the application's cache folder>/shared", i.e.
  // ~/.cache/pellorin/pellorin/shared for the program.
  [[nodiscard]] static QString defaultRoot();
  // The name a shared file is written under: its base name, with path
  // separators and a leading dot removed; "shared_file" when nothing is left.
  [[nodiscard]] static QString safeName(const QString& name);

 private:
  void removeOldShares() const;

  QString root_;
  std::shared_ptr<CommandRunner> runner_;
};

}  // namespace pellorin::host
