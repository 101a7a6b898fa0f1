// read_xls_sheets: the worksheets of a legacy binary Excel workbook (BIFF
// in an OLE compound file), read with FreeXL in the calling process.
//
// Only the reader program (pellorin_xls_reader) and the fuzz target call it:
// FreeXL reads out of bounds on some malformed files, so the engine runs it
// in a process of its own (parser_xls.h). Our own pass over the records
// (biff_scan.h) goes first: it refuses the files on which FreeXL would read
// past its buffers, and supplies the boolean and error cells FreeXL reports
// as 1 or 0.
//
// Cell values: numbers and texts as stored; dates and times, which FreeXL
// reports as calendar texts, are turned back into the workbook's serial
// numbers (to the second: FreeXL keeps no finer time); booleans as "true"
// and "false", error cells by their names ("Div0", "NA", ...); formula cells
// by their cached results (FreeXL skips them; our pass reads them).
//
// Errors (ParseFailed): "XLS open error: ..." when our pass or FreeXL
// refuses the file (any OLE file that is no workbook, such as a legacy
// word-processor file, fails here), then those of SheetBuilder::finish.
// Thread safety: one FreeXL handle per call.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/engine_error.h"
#include "readers/workbook.h"

namespace pellorin {

[[nodiscard]] Expected<std::vector<Worksheet>> read_xls_sheets(std::string_view bytes);

// The serial number of FreeXL's date ("YYYY-MM-DD"), date-time
// ("YYYY-MM-DD HH:MM:SS") or time ("HH:MM:SS") text, for the 1900 or 1904
// date system. nullopt when the text has none of these shapes.
[[nodiscard]] std::optional<double> xls_date_serial(std::string_view text, bool system_1904);

}  // namespace pellorin
