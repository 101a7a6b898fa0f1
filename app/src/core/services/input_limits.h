// The largest input Pellorin takes on, stated once: every file read for a
// document and every text handed in is checked against it before any work
// starts, and the refusal names it.
//
// 256 MiB is where the engine's own readers stop: a DOCX or XLSX entry, an
// EPUB's or a workbook's text are each capped at 256 MiB
// (native/src/readers), so a larger input could only fail later, after the
// whole of it was read into memory, or fill the address space first (a
// device such as /dev/zero never ends).
#pragma once

#include <QString>
#include <QtGlobal>

namespace pellorin {

inline constexpr qint64 kMaxInputBytes = qint64{256} << 20;

// "256 MB", the limit as the messages name it.
[[nodiscard]] inline QString inputLimitText() { return QStringLiteral("%1 MB").arg(kMaxInputBytes >> 20); }

}  // namespace pellorin
