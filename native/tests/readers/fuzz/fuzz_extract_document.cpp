// Any bytes through recognition and the matching reader.
#include "fuzz_check.h"
#include "readers/extract_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  pellorin_fuzz::check_dispatch(pellorin::extract_document({pellorin::DocumentInput::Kind::Bytes, std::move(bytes)}));
  return 0;
}
