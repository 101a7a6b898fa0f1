// Legacy workbooks read in this process: our record pass, FreeXL and the
// sheet building, then the wire format the reader program sends them in.
// The engine runs all of this in a helper process (the fence for users);
// here the fuzzer sees its coverage and its faults.
#include "fuzz_check.h"
#include "readers/biff_scan.h"
#include "readers/xls_sheets.h"
#include "readers/xls_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto sheets = pellorin::read_xls_sheets(bytes);
  const std::string wire = pellorin::encode_xls_sheets(sheets);
  const auto back = pellorin::decode_xls_sheets(wire);
  pellorin_fuzz::require(back.has_value() == sheets.has_value());
  if (back) {
    pellorin_fuzz::require(back->size() == sheets->size());
    pellorin_fuzz::check(pellorin::render_workbook(*back));
  } else {
    pellorin_fuzz::require(back.error().message == sheets.error().message);
    pellorin_fuzz::require(back.error().message.starts_with("XLS open error: ") ||
                           back.error().message.starts_with("Workbook text exceeds"));
  }
  // Whatever a reader process might send.
  (void)pellorin::decode_xls_sheets(bytes);
  (void)pellorin::xls_date_serial(bytes.substr(0, 32), size % 2 == 0);
  return 0;
}
