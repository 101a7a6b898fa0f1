#include "pellorin/app/atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace pellorin {

QString saveFailureText(const QString& path, const QString& reason) {
  QString why = reason.trimmed();
  if (why.isEmpty()) why = QStringLiteral("unknown error");
  if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
  return QStringLiteral("Could not save %1: %2").arg(QFileInfo(path).fileName(), why);
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           std::optional<QFileDevice::Permissions> permissions) {
  QSaveFile file(path);
  // Unbuffered: every write reaches the kernel at once, so a full disk or a
  // file-size limit shows in write()'s answer instead of in the flush that
  // commit() does not check.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return saveFailureText(path, file.errorString());
  if (permissions && !file.setPermissions(*permissions)) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return saveFailureText(path, reason);
  }
  // A short write is retried for the rest: the retry either finishes or
  // fails with the system's reason (a full disk reports only the count of
  // what fitted the first time).
  for (qsizetype written = 0; written < bytes.size();) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return saveFailureText(path, reason);
    }
    written += static_cast<qsizetype>(n);
  }
  if (!file.flush()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return saveFailureText(path, reason);
  }
  if (!file.commit()) return saveFailureText(path, file.errorString());
  return std::nullopt;
}

}  // namespace pellorin
