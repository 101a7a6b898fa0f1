// sniff_format: recognises a document's format from its first bytes (and,
// for ZIP packages, from the names in the central directory). File names
// and extensions are never consulted.
//
//   %PDF...                         -> Pdf
//   D0 CF 11 E0 (OLE compound file) -> Spreadsheet (the legacy workbook reader)
//   PK 03 04, then by entries:  "xl/workbook.xml" -> Spreadsheet,
//                               "mimetype" = application/epub+zip -> Epub,
//                               anything else (or unopenable) -> Docx
//   <!doctype html / <html  (after a UTF-8 BOM and TAB/LF/CR/space) -> Html
//   anything else                   -> Text
//
// Never fails; never returns Csv (delimited text is told apart later, on
// the decoded text). Thread safety: stateless.
#pragma once

#include <string_view>

#include "core/document.h"

namespace pellorin {

[[nodiscard]] DocumentFormat sniff_format(std::string_view bytes);

}  // namespace pellorin
