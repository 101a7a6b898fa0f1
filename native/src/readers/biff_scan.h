// scan_xls_workbook: our own pass over a legacy workbook's BIFF records,
// made before FreeXL sees the file. It does two things FreeXL cannot:
//
//  - It reads the BOOLERR records (boolean and error cells), which FreeXL
//    reports as the integer 1 or 0 whatever they hold, so that the sheet
//    reader can put "true", "false" or the error's name in their place.
//  - It refuses files on which FreeXL 1.0 would read past its buffers. It
//    finds the workbook stream exactly as FreeXL does (the first directory
//    sector's "Workbook" or "Book" entry; below the mini-stream cut-off, the
//    start of the root entry's stream) and checks, for every record FreeXL
//    decodes, that what FreeXL will read lies inside the record and the
//    record inside the stream: string lengths, the shared-string table
//    with its continuations, sheet dimensions and cell columns (which size
//    FreeXL's cell array).
//
// The sheets are numbered as FreeXL numbers them: one per BOUNDSHEET
// record, in order; a sheet's records follow the BOF record at the stream
// offset its BOUNDSHEET names.
//
// Errors: a text for "XLS open error: ...". Thread safety: stateless.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/workbook.h"

namespace pellorin {

struct XlsScan {
  // Per sheet: the cells whose last value record is a BOOLERR, by
  // (row, column), as a bool or a CellError (CellEmpty for an unknown code).
  std::vector<std::map<std::pair<std::uint32_t, std::uint32_t>, CellValue>> boolerr;
};

[[nodiscard]] std::expected<XlsScan, std::string> scan_xls_workbook(std::string_view bytes);

// The name of a BIFF error code ("Div0", "NA", ...); empty for an unknown code.
[[nodiscard]] std::string_view biff_error_name(std::uint8_t code);

}  // namespace pellorin
