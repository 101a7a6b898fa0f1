// XLSX: raw archives, or fuzz bytes cut into the workbook, its
// relationships, shared strings and two sheets ('W' mode).
#include "fuzz_check.h"
#include "readers/parser_xlsx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = pellorin_fuzz::as_package(
      input, {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
              "xl/worksheets/sheet2.xml"});
  pellorin_fuzz::check(pellorin::xlsx_extract(bytes));
  return 0;
}
