// Legacy workbooks through FreeXL, and the date texts it reports.
#include "fuzz_check.h"
#include "readers/parser_xls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pellorin_fuzz::check(pellorin::xls_extract(bytes));
  (void)pellorin::xls_date_serial(bytes.substr(0, 32), size % 2 == 0);
  return 0;
}
