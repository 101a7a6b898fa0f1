// The sheets of a legacy workbook as they travel from the reader program
// (pellorin_xls_reader) to the engine: a status byte (1 = sheets, 0 = an
// error message), then the sheet count and, per sheet, its name, its row
// count and per row its cells, every text and count little-endian 64-bit
// length-prefixed.
//
// decode_xls_sheets trusts nothing: every count is checked against the
// bytes left, so damaged data cannot make it allocate beyond the input's
// size. Thread safety: stateless.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_error.h"
#include "readers/workbook.h"

namespace pellorin {

// The most the reader program may send: twice the workbook text limit
// leaves room for the length prefixes of a full range of short cells.
inline constexpr std::size_t kMaxXlsWireBytes = 2 * kMaxTableText;

// The reader program's exit status when a sanitizer (in sanitizer builds)
// found a fault in it; no other path of the program exits with it.
inline constexpr int kXlsReaderSanitizerExit = 86;

// An error (its message travels) or the sheets. A result beyond
// kMaxXlsWireBytes becomes the error "Workbook text exceeds the limit ...".
[[nodiscard]] std::string encode_xls_sheets(const Expected<std::vector<Worksheet>>& sheets);

// Error (ParseFailed): the sender's message, or "XLS open error: reader
// process returned damaged data".
[[nodiscard]] Expected<std::vector<Worksheet>> decode_xls_sheets(std::string_view bytes);

}  // namespace pellorin
