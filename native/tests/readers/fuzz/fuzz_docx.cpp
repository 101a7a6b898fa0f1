// DOCX: raw archives, or fuzz bytes as word/document.xml ('W' mode).
#include "fuzz_check.h"
#include "readers/parser_docx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)pellorin::docx_max_nesting_depth(input);
  pellorin_fuzz::check(pellorin::docx_extract(pellorin_fuzz::as_package(input, {"word/document.xml"})));
  return 0;
}
