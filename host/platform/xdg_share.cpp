#include "platform/xdg_share.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace pellorin::host {
namespace {

QFuture<bool> answer(bool v) {
  QPromise<bool> p;
  p.start();
  p.addResult(v);
  p.finish();
  return p.future();
}

constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

XdgShare::XdgShare(QString rootFolder, std::shared_ptr<CommandRunner> runner)
    : root_(std::move(rootFolder)), runner_(std::move(runner)) {}

XdgShare::XdgShare()
    : XdgShare(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/shared"),
               std::make_shared<ProcessCommandRunner>()) {}

QString XdgShare::safeName(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  n = n.section(QLatin1Char('/'), -1);
  while (n.startsWith(QLatin1Char('.'))) n.remove(0, 1);
  n.remove(QChar(0));
  return n.isEmpty() ? QStringLiteral("shared_file") : n;
}

void XdgShare::removeOldShares() const {
  QDir root(root_);
  const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-3600);
  for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    if (entry.lastModified().toUTC() < cutoff) QDir(entry.absoluteFilePath()).removeRecursively();
  }
}

QFuture<bool> XdgShare::shareFiles(const QList<SharedFile>& files) {
  if (files.isEmpty()) return answer(false);
  if (!QDir().mkpath(root_)) return answer(false);
  QFile::setPermissions(root_, kPrivateDir);
  removeOldShares();
  const QString folder =
      root_ + QLatin1Char('/') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kPrivateDir)) return answer(false);
  for (const SharedFile& f : files) {
    QSaveFile out(folder + QLatin1Char('/') + safeName(f.name));
    if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() || !out.commit()) {
      QDir(folder).removeRecursively();
      return answer(false);
    }
    QFile::setPermissions(out.fileName(), kPrivateFile);
  }
  return runner_
      ->run(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(folder).toString()}, 3000)
      .then([folder](const CommandResult& r) {
        const bool ok = r.status == CommandResult::Status::stillRunning ||
                        (r.status == CommandResult::Status::exited && r.exitCode == 0);
        if (!ok) QDir(folder).removeRecursively();
        return ok;
      });
}

}  // namespace pellorin::host
