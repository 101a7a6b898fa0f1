#include "core/services/input_limits.h"

#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pellorin {
namespace {

// What the application holds beside the engine's own peak, per input byte:
// the file's bytes (1), the sanitized text copied out of the engine's answer
// (about 1) and, for a document read from its bytes, its extracted source
// text (about 1; less for the packages, whose text is smaller than their
// file). A text file's source is the file's own bytes: the bridge keeps
// them instead of the engine's copy.
constexpr double kApplicationShareOfText = 2.0;
constexpr double kApplicationShare = 3.0;

std::atomic<qint64> overriddenAvailable{-1};

QString gigabytes(qint64 bytes) {
  return QLocale::c().toString(static_cast<double>(bytes) / 1e9, 'f', bytes < qint64{10'000'000'000} ? 1 : 0) +
         QStringLiteral(" GB");
}

}  // namespace

double peakBytesPerInputByte(SourceDocumentKind kind) {
  // The engine's peak per input byte, measured with
  // app/bench/intake/peak_per_byte.py: the text kinds on documents of
  // 300 MiB, the size where a limit bites (text 3.5, Markdown 3.5, CSV 5.1,
  // HTML 5.8; at 24 MiB a fixed part of the peak weighs more: 4.6, 4.6,
  // 7.2, 7.7), the packages on 24 MiB (DOCX 18.2, EPUB 18.1, XLSX 39.1, PDF
  // with compressed pages 21.5), rounded up. A text file is sent as text,
  // which the engine never reads as a table or a page; a file of no known
  // kind is sent as bytes, which it may read as either. Packages unpack to
  // many times their size; a workbook's sheets compress best of all.
  double engine = 6;
  double application = kApplicationShare;
  switch (kind) {
    case SourceDocumentKind::text:
      engine = 4;
      application = kApplicationShareOfText;
      break;
    case SourceDocumentKind::csv:
    case SourceDocumentKind::html:
    case SourceDocumentKind::unknown: engine = 6; break;
    case SourceDocumentKind::docx:
    case SourceDocumentKind::epub: engine = 19; break;
    case SourceDocumentKind::pdf: engine = 22; break;
    case SourceDocumentKind::xlsx: engine = 40; break;
    // Not read by the engine: text recognition in the host decodes the
    // image to pixels, which a compressed scan multiplies as a workbook
    // does; not measured, so counted as a workbook.
    case SourceDocumentKind::image: engine = 40; break;
  }
  return engine + application;
}

std::optional<qint64> memAvailableFromMeminfo(QByteArrayView meminfo) {
  constexpr QByteArrayView kKey("MemAvailable:");
  for (qsizetype at = 0; at < meminfo.size();) {
    qsizetype end = meminfo.indexOf('\n', at);
    if (end < 0) end = meminfo.size();
    const QByteArrayView line = meminfo.sliced(at, end - at);
    at = end + 1;
    if (!line.startsWith(kKey)) continue;
    const QList<QByteArray> fields = line.sliced(kKey.size()).toByteArray().simplified().split(' ');
    bool ok = false;
    const qint64 kib = fields.first().toLongLong(&ok);
    if (!ok || kib < 0 || (fields.size() > 1 && fields[1] != "kB")) return std::nullopt;
    return kib * 1024;
  }
  return std::nullopt;
}

std::optional<qint64> memAvailableFromFile(const QString& path) {
  // Read to the end by read() alone: a file in /proc reports a size of 0,
  // so QFile::atEnd() is true before anything has been read and a loop
  // guarded by it never reads a line.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  QByteArray text;
  char buffer[4096];
  while (text.size() < 1024 * 1024) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, got);
  }
  ::close(fd);
  return memAvailableFromMeminfo(text);
}

qint64 availableMemoryBytes() {
  if (const qint64 forced = overriddenAvailable.load(); forced >= 0) return forced;
  if (const std::optional<qint64> available = memAvailableFromFile(QStringLiteral("/proc/meminfo"))) return *available;
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? qint64{pages} * pageSize : 0;
}

qint64 inputLimitBytes(SourceDocumentKind kind, qint64 available) {
  const double fits = std::floor(static_cast<double>(std::max<qint64>(0, available)) * kMemoryShare /
                                 peakBytesPerInputByte(kind));
  return std::min(static_cast<qint64>(fits), kEngineInputCeiling);
}

std::optional<QString> tooLargeForMemory(const QString& name, qint64 size, SourceDocumentKind kind,
                                         qint64 available) {
  if (size > kEngineInputCeiling)
    return QStringLiteral("%1 is larger than the 4 GB the engine can read in one call.").arg(name);
  if (size <= inputLimitBytes(kind, available)) return std::nullopt;
  const auto needed = static_cast<qint64>(std::ceil(static_cast<double>(size) * peakBytesPerInputByte(kind) /
                                                    kMemoryShare));
  return QStringLiteral("%1 is too large for this computer's memory (%2 needed, %3 free).")
      .arg(name, gigabytes(needed), gigabytes(available));
}

std::optional<QString> textTooLargeForMemory(const QString& what, const QString& text, qint64 available) {
  const qint64 units = text.size();
  const qint64 limit = inputLimitBytes(SourceDocumentKind::text, available);
  if (units * 3 <= limit) return std::nullopt;  // at most three UTF-8 bytes per unit
  const qint64 bytes = units > limit ? units : text.toUtf8().size();
  return tooLargeForMemory(what, bytes, SourceDocumentKind::text, available);
}

ScopedAvailableMemory::ScopedAvailableMemory(qint64 bytes) : previous_(overriddenAvailable.exchange(bytes)) {}
ScopedAvailableMemory::~ScopedAvailableMemory() { overriddenAvailable.store(previous_); }

}  // namespace pellorin
