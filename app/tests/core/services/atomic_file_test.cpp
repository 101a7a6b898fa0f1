// Writers on a full disk, without root: each write runs in a child process
// whose file-size limit (RLIMIT_FSIZE) stops it part way, as a full disk
// does (the kernel answers EFBIG; SIGXFSZ is ignored so the write fails
// instead of killing the child).
#include "pellorin/app/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/services/crash_log_service.h"
#include "support/test_files.h"

namespace pellorin {
namespace {

using testing::contents;
using testing::put;

// Runs `write` in a child limited to `limit` bytes per file; answers what
// the write reported: "" for success, else its error text.
std::string writeUnderFileSizeLimit(rlim_t limit, const std::function<std::string()>& write) {
  int out[2];
  if (pipe(out) != 0) return "<pipe failed>";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    const std::string answer = write();
    const ssize_t ignored = ::write(out[1], answer.data(), answer.size());
    (void)ignored;
    _exit(0);
  }
  close(out[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "<child died>";
  return answer;
}

TEST(AtomicFile, AWriteCutShortKeepsTheOldFileAndSaysWhy) {
  struct Row {
    const char* what;
    int newSize;       // bytes written over a file of "old report"
    bool fits;         // within the 4 KiB limit
  };
  // 10 KiB stays inside Qt's write buffer: the case that used to leave an
  // empty file behind a "saved".
  const Row rows[] = {{"small", 3000, true}, {"within the write buffer", 10'000, false}, {"large", 200'000, false}};
  for (const Row& row : rows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.md");
    put(path, "old report");
    const QByteArray fresh(row.newSize, 'x');
    const std::string error = writeUnderFileSizeLimit(4096, [&] {
      const auto e = writeFileAtomically(path, fresh);
      return e ? e->toStdString() : std::string();
    });
    if (row.fits) {
      EXPECT_EQ(error, "") << row.what;
      EXPECT_EQ(contents(path), fresh) << row.what;
    } else {
      EXPECT_EQ(error, "Could not save report.md: File too large.") << row.what;
      EXPECT_EQ(contents(path), "old report") << row.what;
    }
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.md"}) << row.what;
  }
}

TEST(AtomicFile, TheCrashLogKeepsItsEntriesWhenTheDiskIsFull) {
  QTemporaryDir dir;
  const QString path = dir.filePath("crash_log.jsonl");
  FileCrashLogStorage storage(path);
  ASSERT_TRUE(storage.append({"2026-01-01T00:00:00.000Z", CrashLogSeverity::error, "first", std::nullopt}));
  const QByteArray before = contents(path);
  const std::string answer = writeUnderFileSizeLimit(static_cast<rlim_t>(before.size()) + 16, [&] {
    const bool ok = storage.append({"2026-01-01T00:00:01.000Z", CrashLogSeverity::error, QString(400, 'm'), std::nullopt});
    return std::string(ok ? "appended" : "refused");
  });
  EXPECT_EQ(answer, "refused");
  EXPECT_EQ(contents(path), before);
}

TEST(AtomicFile, PermissionsAreSetBeforeTheFileAppears) {
  QTemporaryDir dir;
  const QString path = dir.filePath("shared.md");
  ASSERT_FALSE(writeFileAtomically(path, "x", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  EXPECT_EQ(saveFailureText("/a/b/c.md", "No space left on device"), "Could not save c.md: No space left on device.");
}

}  // namespace
}  // namespace pellorin
