#include "core/services/input_limits.h"

#include <QFile>
#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pellorin {
namespace {

// What the application holds beside the engine's own peak, per input byte:
// the file's bytes (1) and the result's output and source texts copied out
// of the engine's answer (about 1 each for a text; less for the others,
// whose text is smaller than their file, so this errs on the safe side).
constexpr double kApplicationShare = 3.0;

std::atomic<qint64> overriddenAvailable{-1};

QString gigabytes(qint64 bytes) {
  return QLocale::c().toString(static_cast<double>(bytes) / 1e9, 'f', bytes < qint64{10'000'000'000} ? 1 : 0) +
         QStringLiteral(" GB");
}

}  // namespace

double peakBytesPerInputByte(SourceDocumentKind kind) {
  // The engine's peak per input byte, measured with
  // app/bench/intake/peak_per_byte.py on documents of 24 MiB (text 4.6,
  // Markdown 4.6, CSV 7.2, HTML 7.7, DOCX 18.2, EPUB 18.1, XLSX 39.1, PDF
  // with compressed pages 21.5), rounded up. A file taken as text may still
  // be read as CSV or HTML (the engine decides by content), so the text
  // kinds share the largest of their figures. Packages unpack to many times
  // their size; a workbook's sheets compress best of all.
  double engine = 8;
  switch (kind) {
    case SourceDocumentKind::text:
    case SourceDocumentKind::csv:
    case SourceDocumentKind::html:
    case SourceDocumentKind::unknown: engine = 8; break;
    case SourceDocumentKind::docx:
    case SourceDocumentKind::epub: engine = 19; break;
    case SourceDocumentKind::pdf: engine = 22; break;
    case SourceDocumentKind::xlsx: engine = 40; break;
    // Not read by the engine: text recognition in the host decodes the
    // image to pixels, which a compressed scan multiplies as a workbook
    // does; not measured, so counted as a workbook.
    case SourceDocumentKind::image: engine = 40; break;
  }
  return engine + kApplicationShare;
}

qint64 availableMemoryBytes() {
  if (const qint64 forced = overriddenAvailable.load(); forced >= 0) return forced;
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
    while (!meminfo.atEnd()) {
      const QByteArray line = meminfo.readLine();
      if (!line.startsWith("MemAvailable:")) continue;
      bool ok = false;
      const qint64 kib = line.mid(13).trimmed().split(' ').first().toLongLong(&ok);
      if (ok) return kib * 1024;
    }
  }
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
