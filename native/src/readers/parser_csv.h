// csv_extract: delimited text (CSV, TSV, semicolon- or pipe-separated)
// as one Markdown pipe table.
//
// The delimiter is chosen from the first line by counting ",", ";", TAB and
// "|" outside double quotes (the most frequent wins; ties go to the earlier
// of that list). Records may differ in length; fields may be quoted with '"' (a doubled quote
// inside stands for one) and then span lines; records end at LF or CR LF.
// There is no header record and fields are not trimmed. At most
// MAX_TABLE_ROWS records and MAX_TABLE_CELLS fields per record are kept.
//
// Errors (ParseFailed): "CSV parse error: ..." for a field that is not
// UTF-8, "No CSV rows could be parsed" when there is no record at all.
// Thread safety: stateless.
#pragma once

#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> csv_extract(std::string_view bytes);

// The delimiter csv_extract uses for `bytes`.
[[nodiscard]] char choose_csv_delimiter(std::string_view bytes);

}  // namespace pellorin
