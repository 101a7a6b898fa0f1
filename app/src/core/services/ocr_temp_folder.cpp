/*
 * Creates and removes the temporary files that documents wait in during recognition, working
 * through POSIX descriptors rather than paths. openPrivateFolder opens the folder without
 * following links, creating it first when createFile asks. It refuses a folder that belongs to
 * another user and strips any group or other access. createFile writes each document to an
 * exclusively created, flock-locked file and hands both descriptors to an OcrTempFile. Its
 * release() unlinks the file relative to the folder descriptor before closing it, which also drops
 * the lock. sweep removes only prefixed regular files whose lock it can take, so files held by a
 * live OcrTempFile stay.
 */
#include "core/services/ocr_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <memory>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/logging/app_log.h"

namespace pellorin {
namespace {

// Owns one descriptor and closes it on destruction; it can be moved but not assigned, and
// release() hands the number over without closing it.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Opens the folder itself, not whatever a link in its place points to, and
// only when it is ours; tightens its mode when something loosened it.
UniqueFd openPrivateFolder(const QString& path, bool create) {
  const QByteArray native = QFile::encodeName(path);
  if (create) {
    // mkpath makes only the parents. mkdir makes the folder itself so it starts with mode 0700,
    // and EEXIST is accepted because the checks below test whatever is already there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
      qCWarning(lcOcr) << "OCR folder not created:" << path << errnoText();
      return UniqueFd();
    }
  }
  // O_NOFOLLOW and O_DIRECTORY make the open fail on a link or on anything that is not a folder.
  UniqueFd fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (create || errno != ENOENT) qCWarning(lcOcr) << "OCR folder not usable:" << path << errnoText();
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) {
    qCWarning(lcOcr) << "OCR folder not owned by this user:" << path;
    return UniqueFd();
  }
  // Any group or other bit sends the folder back to 0700: 0755 & 077 is 055, which is not zero. A
  // failed chmod refuses the folder.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) {
    qCWarning(lcOcr) << "OCR folder not private:" << path << errnoText();
    return UniqueFd();
  }
  return fd;
}

// write may take fewer bytes than asked, so this loops. An interrupted call is retried, and any
// other error fails the whole write.
bool writeAll(int fd, QByteArrayView bytes) {
  const char* p = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

OcrTempFile::OcrTempFile(int folderFd, int fileFd, QString name, QString path)
    : folderFd_(folderFd), fileFd_(fileFd), name_(std::move(name)), path_(std::move(path)) {}

OcrTempFile::OcrTempFile(OcrTempFile&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)) {}

OcrTempFile& OcrTempFile::operator=(OcrTempFile&& other) noexcept {
  if (this != &other) {
    release();
    folderFd_ = std::exchange(other.folderFd_, -1);
    fileFd_ = std::exchange(other.fileFd_, -1);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
  }
  return *this;
}

OcrTempFile::~OcrTempFile() { release(); }

void OcrTempFile::release() {
  // A negative folderFd_ marks an object that was moved from or already released. The unlink goes
  // through the folder descriptor, and ENOENT, meaning the file is already gone, is not logged.
  if (folderFd_ < 0) return;
  // Removed before unlocking, so no sweep can see the name unlocked.
  if (::unlinkat(folderFd_, QFile::encodeName(name_).constData(), 0) != 0 && errno != ENOENT)
    qCWarning(lcOcr) << "OCR temporary file not removed:" << path_ << errnoText();
  ::close(fileFd_);
  ::close(folderFd_);
  folderFd_ = fileFd_ = -1;
}

QString OcrTempFolder::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/ocr");
}

std::optional<OcrTempFile> OcrTempFolder::createFile(QByteArrayView bytes, QStringView extension) const {
  UniqueFd folder = openPrivateFolder(path_, /*create=*/true);
  if (!folder) return std::nullopt;
  // Two calls in the same microsecond would want the same name; the
  // exclusive create tells, and the next microsecond's name is taken.
  qint64 stamp =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // If stamp S is taken, S+1 is tried, and so on up to S+999; after that, creation gives up.
  for (int attempt = 0; attempt < 1000; ++attempt, ++stamp) {
    const QString name = QLatin1StringView(kFilePrefix) + QString::number(stamp) + u'.' + extension.toString();
    // O_EXCL with O_NOFOLLOW never opens an existing file or a link left under the name.
    UniqueFd file(::openat(folder.get(), QFile::encodeName(name).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
      if (errno == EEXIST) continue;
      qCWarning(lcOcr) << "OCR temporary file not created in" << path_ << errnoText();
      return std::nullopt;
    }
    // Locked before anything else can happen to it; released on removal.
    ::flock(file.get(), LOCK_EX);
    // The descriptors pass to `made` only here, so from now on every return path either hands the
    // file over or unlinks it and closes both.
    OcrTempFile made(folder.release(), file.release(), name, path_ + u'/' + name);
    if (!writeAll(made.fileFd_, bytes)) {
      qCWarning(lcOcr) << "OCR temporary file not written:" << made.path() << errnoText();
      return std::nullopt;  // `made` removes the partial file
    }
    return made;
  }
  qCWarning(lcOcr) << "OCR temporary file names exhausted in" << path_;
  return std::nullopt;
}

int OcrTempFolder::sweep() const {
  UniqueFd folder = openPrivateFolder(path_, /*create=*/false);
  if (!folder) return 0;
  // fdopendir takes over the descriptor it is given.
  DIR* dir = ::fdopendir(::dup(folder.get()));
  if (!dir) return 0;
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, kFilePrefix, sizeof kFilePrefix - 1) != 0) continue;
    struct stat st {};
    // Links, folders and other non-regular entries are skipped.
    if (::fstatat(folder.get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    UniqueFd file(::openat(folder.get(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) continue;
    // A lock held elsewhere means a recognition is reading this file now.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // The unlink happens while this lock is held, and the lock ends when `file` closes after the
    // iteration. Only successful unlinks are counted.
    if (::unlinkat(folder.get(), name, 0) == 0) ++removed;
  }
  return removed;
}

}  // namespace pellorin
