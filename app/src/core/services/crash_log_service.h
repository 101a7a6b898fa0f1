// CrashLogService: the last 100 errors the crash zone caught, kept in a
// file of JSON lines ("crash_log.jsonl", oldest first) so the user can
// count, share or clear them from the settings.
//
// Usage:
//   auto log = CrashLogService::processInstance();   // shared by all windows
//   log->recordError(QStringLiteral("TypeError: ..."), stackText);
//   connect(log.get(), &CrashLogService::changed, view, &View::refresh);
//
// The file is read synchronously by the constructor. Every append and clear
// runs on the service's writer thread, one at a time, and rewrites the
// whole file atomically (QSaveFile), so overlapping calls from any threads
// lose nothing and a crash mid-write leaves the previous file intact.
//
// Recording must never feed back into the crash zone: recordError() and
// clear() do not throw and do not log; a failed write or an unreadable file
// only shows in the returned future (false). A recordError() issued from
// inside the service's own write (a message handler, say) is dropped.
//
// Thread safety: recordError(), clear(), entries(), hasEntries() and
// formattedLog() may be called from any thread. changed() is delivered to
// each watcher on its own thread. The destructor waits for pending writes.
#pragma once

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

#include "core/services/crash_log_entry.h"

namespace pellorin {

// Reads and rewrites the log file; the service serialises its use.
class FileCrashLogStorage {
 public:
  static constexpr int kLimit = 100;
  explicit FileCrashLogStorage(QString filePath) : path_(std::move(filePath)) {}

  const QString& path() const { return path_; }
  // Valid entries in file order; a missing or unreadable file gives none,
  // malformed lines are skipped.
  [[nodiscard]] QList<CrashLogEntry> read() const;
  // Reads, appends, keeps the last kLimit and rewrites; false on failure.
  [[nodiscard]] bool append(const CrashLogEntry& entry) const;
  // Deletes the file; true when it is gone.
  [[nodiscard]] bool clear() const;

 private:
  QString path_;
};

class CrashLogService : public QObject {
  Q_OBJECT
 public:
  explicit CrashLogService(QString filePath, QObject* parent = nullptr);
  ~CrashLogService() override;

  // "<AppDataLocation>/crash_log.jsonl".
  [[nodiscard]] static QString defaultFilePath();
  // The process-wide service, made at the default path on first use unless
  // the crash zone installed one.
  [[nodiscard]] static std::shared_ptr<CrashLogService> processInstance();
  static void setProcessInstance(std::shared_ptr<CrashLogService> service);

  // Appends one error entry; the future tells whether it reached the file.
  // The entry is listed in entries() either way.
  QFuture<bool> recordError(const QString& message, const std::optional<QString>& stackTrace = std::nullopt);
  // Deletes the file and empties the list.
  QFuture<bool> clear();

  [[nodiscard]] QList<CrashLogEntry> entries() const;
  [[nodiscard]] bool hasEntries() const;
  // The log as plain text for sharing.
  [[nodiscard]] QString formattedLog() const;

 Q_SIGNALS:
  void changed();

 private:
  FileCrashLogStorage storage_;
  mutable QMutex mutex_;
  QList<CrashLogEntry> entries_;  // guarded by mutex_
  QMutex writeMutex_;             // one append or clear at a time
  QThreadPool writer_;            // one thread: appends and clears in order
};

}  // namespace pellorin
