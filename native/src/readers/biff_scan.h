// scan_xls_workbook: our own pass over a legacy workbook's BIFF records,
// made before FreeXL sees the file. It does two things FreeXL cannot:
//
//  - It reads the cells FreeXL gets wrong or does not report: BOOLERR
//    records (boolean and error cells), which FreeXL gives as the integer 1
//    or 0 whatever they hold, and the cached results of FORMULA records
//    (numbers, texts of the following STRING record, booleans, errors),
//    which FreeXL skips, so that the sheet reader can put them in place.
//  - It refuses files on which FreeXL 1.0 would read past its buffers. It
//    finds the workbook stream exactly as FreeXL does (the first directory
//    sector's "Workbook" or "Book" entry; below the mini-stream cut-off, the
//    start of the root entry's stream) and checks, for every record FreeXL
//    decodes, that what FreeXL will read lies inside the record and the
//    record inside the stream: string lengths, the shared-string table
//    with its continuations, sheet dimensions and cell columns (which size
//    FreeXL's cell arrays, at most 2^26 cells for all sheets together, and
//    no more than 4 Mi cells plus 16 for every cell the records hold, so
//    the memory FreeXL takes follows what the file holds, not what it
//    states).
//
// The sheets are numbered as FreeXL numbers them: one per BOUNDSHEET
// record, in order; a sheet's records follow the BOF record at the stream
// offset its BOUNDSHEET names.
//
// Formula texts of BIFF5 files are read as Latin-1 (their code page is
// not applied).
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

using XlsCellMap = std::map<std::pair<std::uint32_t, std::uint32_t>, CellValue>;

struct XlsScan {
  // Per sheet: the cells whose last value record is a BOOLERR or FORMULA,
  // by (row, column): a bool, a CellError, a double or a text (CellEmpty for
  // an unknown error code or an empty result). Only cells that can fall in
  // the sheet's cut range are kept (workbook.h), with at most kMaxTableText
  // bytes of text per sheet.
  std::vector<XlsCellMap> cells;
};

[[nodiscard]] std::expected<XlsScan, std::string> scan_xls_workbook(std::string_view bytes);

// The name of a BIFF error code ("Div0", "NA", ...); empty for an unknown code.
[[nodiscard]] std::string_view biff_error_name(std::uint8_t code);

}  // namespace pellorin
