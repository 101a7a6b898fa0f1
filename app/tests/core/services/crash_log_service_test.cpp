/*
 * Tests a service that appends error records as JSON lines to a file and keeps the same records in
 * memory. Each test gets a service over a file in its own temporary directory. recordError and
 * clear return futures, and the helper wait() blocks on them, so every check runs after the write
 * has finished. The tests cover the hundred-entry cap, skipping of malformed lines on reload, the
 * exact line layout, the text rendering, concurrent writers, clearing with its change signal, and
 * two feedback paths that must not keep recording.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "core/services/crash_log_service.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Splitting "a\nb\n" gives ["a","b",""], and the trailing empty piece is dropped, so the count is
// 2 and matches the number of records; a file that cannot be opened gives an empty list.
QByteArrayList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArrayList lines = f.readAll().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void write(const QString& path, const QByteArray& content) {
  QFile f(path);
  // ASSERT_TRUE in a void helper only returns from this helper on failure; the calling test
  // carries on and fails later at its own checks.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// Blocks the calling thread until the service's work is done, then hands back its success flag.
bool wait(QFuture<bool> f) {
  f.waitForFinished();
  return f.result();
}

class CrashLogTest : public ::testing::Test {
 protected:
  // A fresh QTemporaryDir per test, removed with the fixture, so no test sees another's crash log
  // file.
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("crash_log.jsonl")); }
};

TEST_F(CrashLogTest, KeepsTheLastHundredInFileAndMemory) {
  CrashLogService log(path());
  // 101 records against a cap of 100: "error 0" is dropped, so the file and the list both run from
  // "error 1" to "error 100", oldest first.
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(wait(log.recordError(QStringLiteral("error %1").arg(i))));
  const QByteArrayList lines = fileLines(path());
  ASSERT_EQ(lines.size(), 100);
  EXPECT_TRUE(lines.front().contains("\"error 1\""));
  EXPECT_TRUE(lines.back().contains("\"error 100\""));
  const QList<CrashLogEntry> entries = log.entries();
  ASSERT_EQ(entries.size(), 100);
  EXPECT_EQ(entries.front().message, QStringLiteral("error 1"));
  // A new service reads the same hundred back.
  EXPECT_EQ(CrashLogService(path()).entries(), entries);
}

TEST_F(CrashLogTest, ReadingSkipsWhatIsNotAnEntry) {
  // Only two of these lines load. The blank lines, plain text, the unknown severity "fatal", the
  // array, the numeric timestamp and the numeric stackTrace are skipped. A null stackTrace counts
  // as absent, and a timestamp of "t" is accepted, so the timestamp is only checked for being a
  // string.
  write(path(),
        "\n"
        "plain words\n"
        "{\"timestamp\":\"2026-01-01T00:00:00.000Z\",\"severity\":\"fatal\",\"message\":\"x\"}\n"
        "{\"timestamp\":\"2026-01-01T00:00:00.000Z\",\"severity\":\"error\",\"message\":\"ok\"}\n"
        "[1,2]\n"
        "{\"timestamp\":1,\"severity\":\"error\",\"message\":\"bad time\"}\n"
        "{\"timestamp\":\"t\",\"severity\":\"warning\",\"message\":\"m\",\"stackTrace\":null}\n"
        "{\"timestamp\":\"t\",\"severity\":\"error\",\"message\":\"m\",\"stackTrace\":7}\n"
        "   \n");
  const QList<CrashLogEntry> entries = CrashLogService(path()).entries();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].message, QStringLiteral("ok"));
  EXPECT_EQ(entries[1].severity, CrashLogSeverity::warning);
  EXPECT_FALSE(entries[1].stackTrace.has_value());
}

TEST_F(CrashLogTest, LinesKeepTheirKeyOrderAndOmitAMissingStackTrace) {
  CrashLogService log(path());
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("boom"))));
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("bang"), QStringLiteral("#0 main\n#1 start"))));
  const QByteArrayList lines = fileLines(path());
  ASSERT_EQ(lines.size(), 2);
  // Keys are written in a fixed order: timestamp, severity, message, then stackTrace only when one
  // was given. The newline in the trace is stored escaped as \n, so each record stays on one line.
  EXPECT_TRUE(lines[0].startsWith("{\"timestamp\":\""));
  EXPECT_TRUE(lines[0].endsWith("\",\"severity\":\"error\",\"message\":\"boom\"}"));
  EXPECT_TRUE(lines[1].endsWith(",\"message\":\"bang\",\"stackTrace\":\"#0 main\\n#1 start\"}"));
  // UTC ISO 8601 with milliseconds (and microseconds when they are not zero).
  const QString ts = log.entries()[0].timestamp;
  // Accepts three fraction digits or six, and requires the trailing Z, so a local-time stamp would
  // fail.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?Z$"))
                  .match(ts)
                  .hasMatch())
      << ts.toStdString();
}

TEST_F(CrashLogTest, FormattedLog) {
  CrashLogService log(path());
  // With no entries the whole rendering is a single heading line.
  EXPECT_EQ(log.formattedLog(), QStringLiteral("Pellorin crash log: (no entries)"));
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("first"))));
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("second"), QStringLiteral("#0 f"))));
  const QList<CrashLogEntry> e = log.entries();
  // With entries: a heading, the count, a separator, one "[timestamp] ERROR: message" line per
  // entry with any stack trace on the lines after it, a closing separator and a fixed note.
  EXPECT_EQ(log.formattedLog(),
            QStringLiteral("Pellorin crash log\nEntries: 2\n---\n[%1] ERROR: first\n[%2] ERROR: second\n#0 f\n---\n"
                           "This log contains app-internal error details only. No document content, PII, or "
                           "sanitized text is ever recorded.\n")
                .arg(e[0].timestamp, e[1].timestamp));
  // toString uses the lower-case severity name, unlike the upper-case form in the log text.
  EXPECT_EQ(e[0].toString(), QStringLiteral("CrashLogEntry(%1, error, first)").arg(e[0].timestamp));
}

// 8 threads × 12 records = 96, under the cap of 100, so any missing line means a lost write rather
// than trimming.
TEST_F(CrashLogTest, ConcurrentRecordsLoseNothing) {
  CrashLogService log(path());
  QList<QThread*> threads;
  QList<QFuture<bool>> futures;
  QMutex mutex;
  for (int t = 0; t < 8; ++t) {
    threads.append(QThread::create([&, t] {
      for (int i = 0; i < 12; ++i) {
        QFuture<bool> f = log.recordError(QStringLiteral("thread %1 error %2").arg(t).arg(i));
        // futures is shared by all eight threads, so each append is made under the mutex.
        QMutexLocker lock(&mutex);
        futures.append(f);
      }
    }));
    threads.back()->start();
  }
  // Every thread is joined before any future is awaited, so the futures list is complete and no
  // longer changing.
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  for (QFuture<bool>& f : futures) EXPECT_TRUE(wait(f));
  EXPECT_EQ(fileLines(path()).size(), 96);
  EXPECT_EQ(log.entries().size(), 96);
  QSet<QString> messages;
  for (const CrashLogEntry& e : log.entries()) messages.insert(e.message);
  // 96 distinct messages show that no record overwrote another.
  EXPECT_EQ(messages.size(), 96);
}

TEST_F(CrashLogTest, ClearEmptiesFileAndListAndTellsWatchers) {
  CrashLogService log(path());
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("x"))));
  int notified = 0;
  // The slot has log as its context object, so it runs on the test thread and only once events are
  // processed.
  QObject::connect(&log, &CrashLogService::changed, &log, [&] { ++notified; });
  ASSERT_TRUE(wait(log.clear()));
  // clear removes the file instead of leaving an empty one.
  EXPECT_FALSE(QFile::exists(path()));
  EXPECT_FALSE(log.hasEntries());
  // Pumps events for up to 5 s so the queued change signal can arrive; exactly one delivery is
  // expected for the one clear.
  const QDeadlineTimer deadline(5000);
  while (notified == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(notified, 1) << "delivered on the watcher's thread";
}

// Whatever handles log messages may feed them back into the crash log; a
// write that fails must not start a loop of records about itself.
TEST_F(CrashLogTest, AnUnwritableFileDoesNotLoop) {
  // A directory with the log's file name makes every open of the log for writing fail.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("crash_log.jsonl")));  // a folder where the file should be
  // Static because the handler is a captureless lambda, which converts to the plain function
  // pointer that qInstallMessageHandler needs.
  static CrashLogService* gLog = nullptr;
  static std::atomic<int> gMessages{0};
  CrashLogService log(path());
  gLog = &log;
  gMessages = 0;
  // Routes every Qt message back into the crash log, so any message the failed write emits becomes
  // a new record attempt.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    ++gMessages;
    gLog->recordError(m);
  });
  const bool written = wait(log.recordError(QStringLiteral("disk trouble")));
  qInstallMessageHandler(previous);
  // clear queues behind the pending writes, so waiting on it lets all handler-made records finish
  // before the counter is read and before log goes out of scope.
  log.clear().waitForFinished();  // drains the queue
  EXPECT_FALSE(written);
  // Up to two messages are tolerated; an unbounded chain of records about failed records would
  // exceed this.
  EXPECT_LE(gMessages.load(), 2);
}

// With a direct connection the watcher runs inside the service's own notification and records
// again from there.
TEST_F(CrashLogTest, AWatcherRecordingFromItsNotificationDoesNotLoop) {
  CrashLogService log(path());
  std::atomic<int> notifications{0};
  QObject::connect(
      &log, &CrashLogService::changed, &log,
      [&] {
        ++notifications;
        log.recordError(QStringLiteral("error while handling a change"));
      },
      Qt::DirectConnection);
  ASSERT_TRUE(wait(log.recordError(QStringLiteral("first"))));
  log.clear().waitForFinished();
  // Two notifications means the record made inside the watcher raised no notification of its own,
  // and the clear left nothing behind.
  EXPECT_EQ(notifications.load(), 2);  // the append and the clear, nothing more
  EXPECT_FALSE(log.hasEntries());
}

}  // namespace
}  // namespace pellorin
