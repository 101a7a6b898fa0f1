// xls_extract: a legacy binary Excel workbook (BIFF in an OLE compound
// file) as Markdown, one "## <sheet>" section with a pipe table per
// non-empty worksheet (see workbook.h for the table rules; the cell values
// are those of xls_sheets.h).
//
// FreeXL reads out of bounds on some malformed files, so the workbook is
// read by our helper program pellorin_xls_reader (xls_reader_main.cpp), one
// process per workbook started with posix_spawn (helper_process.h): what
// FreeXL over-reads there can only be this workbook, and a crash or a hang
// (killed after kXlsReaderDeadline) fails this workbook and nothing else.
//
// The program is looked for beside the engine library (the folder of the
// shared object that holds this code), then at <folder of the
// executable>/../lib (programs that link the engine statically, such as
// the tests). Without it every workbook fails with "XLS open error: cannot
// start a reader process: ...".
//
// Errors (ParseFailed): "XLS open error: ..." when the file cannot be read
// or the reader process fails ("... reported a memory error" is a
// sanitizer's report in sanitizer builds), then those of render_workbook.
// Thread safety: one process per call.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"
#include "readers/xls_sheets.h"

namespace pellorin {

// How long the reader may take before its process is killed. A full BIFF8
// sheet (65,536 x 256 cells) reads in about a second.
inline constexpr std::chrono::milliseconds kXlsReaderDeadline{30'000};

[[nodiscard]] Expected<ExtractedDocument> xls_extract(std::string_view bytes);

// xls_extract with the given reader program and deadline (for tests).
[[nodiscard]] Expected<ExtractedDocument> xls_extract_with(std::string_view bytes, const std::string& reader,
                                                          std::chrono::milliseconds deadline);

// Where xls_extract looks for pellorin_xls_reader first; empty when no
// candidate exists.
[[nodiscard]] std::string xls_reader_path();

}  // namespace pellorin
