/*
 * Writes the files to share into a new owner-only folder under a cache root and opens that folder
 * with xdg-open. The future holds the folder's path, or a failure message. Each share first
 * removes share folders older than an hour. The new folder is removed again when a file cannot be
 * written or when no opener succeeds.
 */
#include "platform/xdg_share.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "pellorin/app/atomic_file.h"
#include "platform/xdg_link_launcher.h"

namespace pellorin::host {
namespace {

constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFuture<ServiceResult<QString>> failure(QString why) {
  return QtFuture::makeReadyFuture(ServiceResult<QString>::failed(std::move(why)));
}

// Share folders are plain folders we made; a link planted in the root is
// neither followed nor removed.
void removeShareFolders(const QString& root, const QDateTime& olderThan) {
  // Hidden folders are included so dot-named entries are cleared too.
  for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
    if (entry.lastModified().toUTC() < olderThan) QDir(entry.absoluteFilePath()).removeRecursively();
  }
}

}  // namespace

XdgShare::XdgShare(QString rootFolder, std::shared_ptr<CommandRunner> runner)
    : root_(std::move(rootFolder)), runner_(std::move(runner)) {}

XdgShare::XdgShare() : XdgShare(defaultRoot(), std::make_shared<ProcessCommandRunner>()) {}

QString XdgShare::defaultRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/shared");
}

// Only the last path part is kept, and with no leading dots: "..\dir\.report.pdf" becomes
// "report.pdf". A name left empty, as with "a/..", becomes "shared_file".
QString XdgShare::safeName(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  n = n.section(QLatin1Char('/'), -1);
  while (n.startsWith(QLatin1Char('.'))) n.remove(0, 1);
  n.remove(QChar(0));
  return n.isEmpty() ? QStringLiteral("shared_file") : n;
}

void XdgShare::removeOldShares() const {
  removeShareFolders(root_, QDateTime::currentDateTimeUtc().addSecs(-3600));
}

void XdgShare::removeAllShares() const {
  // A cutoff a year ahead makes every share folder count as old.
  if (QFileInfo(root_).isDir()) removeShareFolders(root_, QDateTime::currentDateTimeUtc().addYears(1));
}

QFuture<ServiceResult<QString>> XdgShare::shareFiles(const QList<SharedFile>& files) {
  // An empty file list fails with an empty message.
  if (files.isEmpty()) return failure({});
  if (!QDir().mkpath(root_)) return failure(QStringLiteral("Could not create %1.").arg(root_));
  QFile::setPermissions(root_, kPrivateDir);
  removeOldShares();
  // The folder is named from the UTC time, down to milliseconds.
  const QString folder =
      root_ + QLatin1Char('/') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kPrivateDir)) {
    return failure(QStringLiteral("Could not create %1.").arg(folder));
  }
  for (const SharedFile& f : files) {
    if (auto error = writeFileAtomically(folder + QLatin1Char('/') + safeName(f.name), f.bytes, kPrivateFile)) {
      // The first failed write removes the whole folder, including files already written, and its
      // error is returned.
      QDir(folder).removeRecursively();
      return failure(*error);
    }
  }
  return runner_
      ->run(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(folder).toString()}, XdgLinkLauncher::kOpenWaitMs)
      .then([folder](const CommandResult& r) {
        if (openerSucceeded(r)) return ServiceResult<QString>::done(folder);
        // The files hold the document: with nobody to hand them to they go
        // at once, so the message must not send the user to their folder.
        QDir(folder).removeRecursively();
        return ServiceResult<QString>::failed(
            r.status == CommandResult::Status::failedToStart
                ? QStringLiteral("xdg-open could not be started.")
                : QStringLiteral("No file manager could open a folder for them, so nothing was kept."));
      });
}

}  // namespace pellorin::host
