// HTML rendering: valid UTF-8 out, whatever comes in.
#include "fuzz_check.h"
#include "readers/html_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto text = pellorin::render_html(bytes)) pellorin_fuzz::require(pellorin::utf8::is_valid(*text));
  return 0;
}
