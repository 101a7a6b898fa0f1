/*
 * Keeps a bounded, ordered list of error entries in memory and in a JSON-lines file, with one
 * shared instance per process. The constructor loads the file once. recordError() and clear()
 * queue tasks on a one-thread pool; each task takes writeMutex_, rewrites the file through
 * FileCrashLogStorage, updates entries_ under mutex_ and emits changed(). Readers take only
 * mutex_, so they never wait on file I/O. The thread-local tWriting flag marks the service's own
 * work, so errors that work raises are not recorded again.
 */
#include "core/services/crash_log_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "pellorin/app/atomic_file.h"

namespace pellorin {
namespace {

// Set while this thread writes the log, so that an error raised by the
// write itself (and routed back here) cannot start an endless loop.
thread_local bool tWriting = false;

struct WritingScope {
  WritingScope() { tWriting = true; }
  ~WritingScope() { tWriting = false; }
};

// An already finished future holding value, for calls that are refused without queuing any work.
QFuture<bool> ready(bool value) {
  QPromise<bool> p;
  p.start();
  p.addResult(value);
  p.finish();
  return p.future();
}

QMutex gInstanceMutex;
std::shared_ptr<CrashLogService> gInstance;

}  // namespace

QList<CrashLogEntry> FileCrashLogStorage::read() const {
  QList<CrashLogEntry> out;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return out;
  const QByteArray all = file.readAll();
  for (const QByteArray& line : all.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    if (auto e = CrashLogEntry::fromJsonLine(line)) out.append(std::move(*e));
  }
  return out;
}

bool FileCrashLogStorage::append(const CrashLogEntry& entry) const {
  QList<CrashLogEntry> all = read();
  all.append(entry);
  // Trims from the front so the newest kLimit remain: 100 stored plus one new gives 101, and
  // remove(0, 1) drops the oldest.
  if (all.size() > kLimit) all.remove(0, all.size() - kLimit);
  QByteArray data;
  for (const CrashLogEntry& e : all) data += e.toJsonLine() + '\n';
  QDir().mkpath(QFileInfo(path_).absolutePath());
  // writeFileAtomically reports a problem as a value, so an empty result means the file was
  // written.
  return !writeFileAtomically(path_, data).has_value();
}

bool FileCrashLogStorage::clear() const { return !QFile::exists(path_) || QFile::remove(path_); }

CrashLogService::CrashLogService(QString filePath, QObject* parent)
    : QObject(parent), storage_(std::move(filePath)) {
  writer_.setMaxThreadCount(1);
  writer_.setObjectName(QStringLiteral("pellorin.crashlog"));
  // Suppresses recording on this thread while the file is read, so an error raised during loading
  // is not written back into the file being read.
  WritingScope guard;
  entries_ = storage_.read();
}

CrashLogService::~CrashLogService() { writer_.waitForDone(); }

QString CrashLogService::defaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash_log.jsonl");
}

std::shared_ptr<CrashLogService> CrashLogService::processInstance() {
  QMutexLocker lock(&gInstanceMutex);
  if (!gInstance) gInstance = std::make_shared<CrashLogService>(defaultFilePath());
  return gInstance;
}

void CrashLogService::setProcessInstance(std::shared_ptr<CrashLogService> service) {
  QMutexLocker lock(&gInstanceMutex);
  gInstance = std::move(service);
}

QFuture<bool> CrashLogService::recordError(const QString& message, const std::optional<QString>& stackTrace) {
  // A call made from inside the service's own write on this thread gets false, and nothing is
  // queued.
  if (tWriting) return ready(false);
  CrashLogEntry entry{crashLogTimestampNow(), CrashLogSeverity::error, message, stackTrace};
  return QtConcurrent::run(&writer_, [this, entry = std::move(entry)] {
    // A pool of one thread may still start a second one when tasks arrive
    // from several threads at once (seen with Qt 6.4); each append reads
    // and rewrites the whole file, so two at once would lose one.
    QMutexLocker serial(&writeMutex_);
    // Also covers the notification: a watcher that records an error about
    // the change must not start a loop either.
    WritingScope guard;
    const bool written = storage_.append(entry);
    {
      QMutexLocker lock(&mutex_);
      entries_.append(entry);
      // The in-memory list is trimmed by the same rule as the file, and the entry is kept even
      // when the write failed.
      if (entries_.size() > FileCrashLogStorage::kLimit) entries_.remove(0, entries_.size() - FileCrashLogStorage::kLimit);
    }
    // Emitted from the writer thread after mutex_ is released, so a directly connected slot that
    // calls entries() does not deadlock.
    Q_EMIT changed();
    return written;
  });
}

QFuture<bool> CrashLogService::clear() {
  return QtConcurrent::run(&writer_, [this] {
    QMutexLocker serial(&writeMutex_);
    WritingScope guard;
    const bool removed = storage_.clear();
    {
      QMutexLocker lock(&mutex_);
      entries_.clear();
    }
    Q_EMIT changed();
    return removed;
  });
}

QList<CrashLogEntry> CrashLogService::entries() const {
  QMutexLocker lock(&mutex_);
  return entries_;
}

bool CrashLogService::hasEntries() const {
  QMutexLocker lock(&mutex_);
  return !entries_.isEmpty();
}

QString CrashLogService::formattedLog() const {
  // Formats a snapshot, so mutex_ is not held while the text is built. An entry with severity
  // error and message m renders as "[<timestamp>] ERROR: m", followed by its stack trace ending in
  // a line feed.
  const QList<CrashLogEntry> all = entries();
  if (all.isEmpty()) return QStringLiteral("Pellorin crash log: (no entries)");
  QString out = QStringLiteral("Pellorin crash log\nEntries: %1\n---\n").arg(all.size());
  for (const CrashLogEntry& e : all) {
    out += QStringLiteral("[%1] %2: %3\n").arg(e.timestamp, wireName(e.severity).toUpper(), e.message);
    if (e.stackTrace) {
      out += *e.stackTrace;
      if (!e.stackTrace->endsWith(u'\n')) out += u'\n';
    }
  }
  out += QStringLiteral(
      "---\nThis log contains app-internal error details only. No document content, PII, or sanitized text is "
      "ever recorded.\n");
  return out;
}

}  // namespace pellorin
