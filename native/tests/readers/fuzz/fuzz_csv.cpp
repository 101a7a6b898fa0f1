// The delimited-text test and reader. The reader's table never has more
// rows than the cap (plus header separator).
#include <algorithm>

#include "fuzz_check.h"
#include "readers/looks_delimited.h"
#include "readers/parser_csv.h"
#include "readers/pipe_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (pellorin::utf8::is_valid(bytes)) (void)pellorin::looks_delimited(bytes);
  const auto doc = pellorin::csv_extract(bytes);
  pellorin_fuzz::check(doc);
  if (doc) {
    const auto lines = static_cast<std::size_t>(std::count(doc->text.begin(), doc->text.end(), '\n'));
    pellorin_fuzz::require(lines >= 2 && lines <= pellorin::MAX_TABLE_ROWS + 1);
  }
  return 0;
}
