// OcrTempFolder: where documents wait while the host recognises them: a
// private folder (mode 0700, owned by the user, never a link) under the
// user's cache folder, holding files named
// "pellorin_ocr_<microseconds since the epoch>.<pdf|png>".
//
// Usage:
//   OcrTempFolder folder(OcrTempFolder::defaultPath());
//   if (std::optional<OcrTempFile> file = folder.createFile(bytes, u"pdf")) {
//     host.recognize(file->path());
//   }   // the file is removed when `file` goes
//
// A file is created exclusively (never reusing or following an existing
// name) with mode 0600 and is locked for as long as its OcrTempFile lives,
// so that a sweep (of this or another Pellorin process) never removes the
// file of a recognition that is still running.
//
// sweep() removes the files an earlier run left behind: every regular file
// of this folder whose name has the prefix and that no live OcrTempFile
// holds. It reads this folder only, does not descend, and never follows or
// removes links.
//
// Failures are logged (category "pellorin.ocr") and reported as an empty
// optional or a count; nothing throws. Thread safety: all members may be
// used from any thread; an OcrTempFile belongs to one owner at a time.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pellorin {

class OcrTempFile {
 public:
  OcrTempFile(OcrTempFile&& other) noexcept;
  OcrTempFile& operator=(OcrTempFile&& other) noexcept;
  // Copies would remove the file twice.
  OcrTempFile(const OcrTempFile&) = delete;
  OcrTempFile& operator=(const OcrTempFile&) = delete;
  // Removes the file (inside the folder it was made in) and unlocks it.
  ~OcrTempFile();

  [[nodiscard]] const QString& path() const { return path_; }

 private:
  friend class OcrTempFolder;
  OcrTempFile(int folderFd, int fileFd, QString name, QString path);
  void release();

  int folderFd_ = -1;
  int fileFd_ = -1;
  QString name_;
  QString path_;
};

class OcrTempFolder {
 public:
  static constexpr char kFilePrefix[] = "pellorin_ocr_";

  // "<the user's cache folder>/ocr".
  [[nodiscard]] static QString defaultPath();

  explicit OcrTempFolder(QString path) : path_(std::move(path)) {}
  [[nodiscard]] const QString& path() const { return path_; }

  // Writes `bytes` to a new file with the given extension ("pdf" or
  // "png"), creating the folder when needed. Empty when the folder is not
  // safe to use or the file cannot be written completely.
  [[nodiscard]] std::optional<OcrTempFile> createFile(QByteArrayView bytes, QStringView extension) const;

  // Removes the stale files; returns how many went. A missing folder has
  // none.
  int sweep() const;

 private:
  QString path_;
};

}  // namespace pellorin
