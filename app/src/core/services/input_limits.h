// How large an input this machine can take on: decided from the memory it
// has free when the input arrives, not from a fixed size.
//
// Reading and sanitizing a document peaks at a multiple of its size that
// depends on its kind (a ZIP package unpacks to many times its size, plain
// text needs a few copies of itself). A fixed cap either turns away files
// that work (a 300 MB text sanitizes in under 1 GB) or lets through files
// that exhaust a small machine, so the limit is
//
//   MemAvailable (/proc/meminfo) x kMemoryShare / peak bytes per input byte
//
// and the refusal names both figures: "big.txt is too large for this
// computer's memory (2.1 GB needed, 1.4 GB free)." The engine's C interface
// takes at most 4 GiB - 1 bytes in one call; that bound applies on top.
//
// Thread safety: all functions may be called from any thread.
// ScopedAvailableMemory, for tests and benchmarks only, changes a
// process-wide figure: use it while no other thread reads files.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "shared/models/source_document.h"

namespace pellorin {

// Share of the free memory one input may count on: the rest is left to the
// window, the other programs and the page cache.
inline constexpr double kMemoryShare = 0.75;
// The engine's C interface describes an input's length in 32 bits.
inline constexpr qint64 kEngineInputCeiling = qint64{0xFFFFFFFF};

// Peak bytes of memory per input byte while a document of `kind` is read
// and sanitized in the application: the engine's measured peak
// (app/bench/intake/peak_per_byte.py) plus what the application holds beside
// it (the file's bytes, the result's texts).
[[nodiscard]] double peakBytesPerInputByte(SourceDocumentKind kind);

// Physical memory free for new work, in bytes: MemAvailable of
// /proc/meminfo, else the free pages sysconf reports; the figure set by a
// ScopedAvailableMemory while one lives. Free pages leave out the page
// cache, which the kernel gives up on demand: on a machine that has read
// many files they are a fraction of what is available.
[[nodiscard]] qint64 availableMemoryBytes();

// MemAvailable of a /proc/meminfo text ("MemAvailable:   22817340 kB"), in
// bytes; none when the text has no such line or it does not read as one.
[[nodiscard]] std::optional<qint64> memAvailableFromMeminfo(QByteArrayView meminfo);
// The same read from the file at `path` (a file of /proc, whose size is 0).
[[nodiscard]] std::optional<qint64> memAvailableFromFile(const QString& path);

// The largest input of `kind` that fits in `available` bytes of memory.
[[nodiscard]] qint64 inputLimitBytes(SourceDocumentKind kind, qint64 available);

// None when `size` bytes of `kind` fit; else the sentence that says why not:
// "<name> is too large for this computer's memory (N GB needed, M GB free)."
// or, past the engine's ceiling, "<name> is larger than the 4 GB the engine
// can read in one call."
[[nodiscard]] std::optional<QString> tooLargeForMemory(const QString& name, qint64 size, SourceDocumentKind kind,
                                                       qint64 available);

// Whether a text handed in (a captured selection) is too large, as UTF-8,
// for the memory free now: its refusal, or none.
[[nodiscard]] std::optional<QString> textTooLargeForMemory(const QString& what, const QString& text,
                                                           qint64 available);

// Replaces the free-memory figure while it lives (tests).
class ScopedAvailableMemory {
 public:
  explicit ScopedAvailableMemory(qint64 bytes);
  ~ScopedAvailableMemory();
  ScopedAvailableMemory(const ScopedAvailableMemory&) = delete;
  ScopedAvailableMemory& operator=(const ScopedAvailableMemory&) = delete;

 private:
  qint64 previous_;
};

}  // namespace pellorin
