// What of a delimited-text document (CSV, TSV, semicolon- or pipe-separated)
// its result does not hold, said in the result: the engine reads such a
// file as one table of at most its first kMaxTableRows records and leaves
// the rest out without a word.
//
//   "Rows 5,001–40,000 of 40,000 were not read: a table is read up to its
//    first 5,000 rows."
//
// The engine's result does not say how many records the file has: they are
// counted here from the bytes the engine was given, as its reader counts
// them (delimitedRecordCount), so a quoted field holding a line break is
// one record, not two.
//
// Pure functions; any thread.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

// The records of a table the engine's delimited-text reader keeps; the
// ones after are not read.
inline constexpr qint64 kMaxTableRows = 5000;

// The delimiter the engine reads `bytes` with: the most frequent of ",",
// ";", TAB and "|" outside double quotes on the first line (ties go to the
// earlier of that list; "," when there is none).
[[nodiscard]] char delimitedDataDelimiter(QByteArrayView bytes);

// The records in delimited UTF-8 `bytes`: they end at LF or CR LF outside
// a quoted field (one that starts with '"'; a doubled quote inside stands
// for one), and an empty line is no record.
[[nodiscard]] qint64 delimitedRecordCount(QByteArrayView bytes);

// The notice for a delimited-data document whose result is the engine's
// table, or none when the table holds every record (or the result is no
// table: a file the engine read as plain text is read whole).
[[nodiscard]] std::optional<QString> unreadRowsNotice(const SanitizeSuccess& result, const SourceDocument& document);

}  // namespace pellorin
