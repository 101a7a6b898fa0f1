// xls_extract: a legacy binary Excel workbook (BIFF in an OLE compound
// file) as Markdown, one "## <sheet>" section with a pipe table per
// non-empty worksheet (see workbook.h for the table rules). Read through
// FreeXL.
//
// Cell values: numbers and texts as stored; dates and times, which FreeXL
// reports as calendar texts, are turned back into the workbook's serial
// numbers (to the second: FreeXL keeps no finer time). FreeXL reports
// booleans as the integers 1 and 0, error cells not at all, and formula
// cells only by their cached results.
//
// FreeXL reads out of bounds on some malformed files, so it runs in a
// child process (run_in_child) that hands back the sheets' cut ranges; a
// crash or a hang there fails this workbook and nothing else. The bytes
// reach FreeXL through an anonymous in-memory file, never the disk.
//
// Errors (ParseFailed): "XLS open error: ..." when FreeXL cannot read the
// file (any OLE file that is no workbook, such as a legacy word-processor
// file, fails here) or its process fails, then those of render_workbook.
// Thread safety: one child process and FreeXL handle per call.
#pragma once

#include <optional>
#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> xls_extract(std::string_view bytes);

// The serial number of FreeXL's date ("YYYY-MM-DD"), date-time
// ("YYYY-MM-DD HH:MM:SS") or time ("HH:MM:SS") text, for the 1900 or 1904
// date system. nullopt when the text has none of these shapes.
[[nodiscard]] std::optional<double> xls_date_serial(std::string_view text, bool system_1904);

}  // namespace pellorin
