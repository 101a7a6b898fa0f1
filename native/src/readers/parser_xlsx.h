// xlsx_extract: an Office Open XML workbook (XLSX) as Markdown, one
// "## <sheet>" section with a pipe table per non-empty worksheet (see
// workbook.h for the table rules).
//
// The workbook part lists the sheets in order; their parts are found
// through the workbook's relationships. Cell values: shared and inline
// strings, formula string results, numbers (dates are numbers too: their
// serial is written, never a calendar date), booleans, error codes and
// ISO 8601 date texts. Chart and dialog sheets are not worksheets.
//
// Hostile files: every part is streamed (no part is held as a tree) and
// read with a cap of kXlsxEntryLimit bytes, all parts together within the
// document's inflate budget; a sheet keeps only the cells that can fall
// inside its cut range, and passes over the others without building their
// values. Of a workbook listing more than kXlsxMaxSheets sheets the first
// kXlsxMaxSheets are read, and the text ends with
// "[XLSX: the workbook lists <n> sheets; only the first 4096 were read]".
// Many sheets may name one part: it is read and rendered once, and each
// repeat costs only its text.
//
// Errors (ParseFailed): "XLSX open error: ..." (archive, missing or
// oversized parts, malformed XML, dangling relationships or string
// indexes), then those of WorkbookText. (DocumentTooComplex): "XLSX: <part>:
// archive expands beyond ..." and "Workbook text exceeds the limit of ...".
// Thread safety: stateless.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

// The most that is inflated from one part of the package.
inline constexpr std::size_t kXlsxEntryLimit = std::size_t{256} << 20;

// The most sheets of a workbook that are read. Spreadsheet programs stop
// their users far below this in practice (one holding ten thousand is
// beyond what any of them opens comfortably); real workbooks hold dozens.
inline constexpr std::size_t kXlsxMaxSheets = 4096;

[[nodiscard]] Expected<ExtractedDocument> xlsx_extract(std::string_view bytes);

}  // namespace pellorin
