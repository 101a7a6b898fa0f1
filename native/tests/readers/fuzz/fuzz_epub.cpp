// EPUB: raw archives, or fuzz bytes cut into a container, a package
// document and chapters ('W' mode).
#include "fuzz_check.h"
#include "readers/parser_epub.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = pellorin_fuzz::as_package(
      input, {"mimetype", "META-INF/container.xml", "OEBPS/content.opf", "OEBPS/a.xhtml", "OEBPS/text/b.html",
              "c.htm"});
  pellorin_fuzz::check(pellorin::epub_extract(bytes));
  (void)pellorin::resolve_href("OEBPS/", input.substr(0, 256));
  return 0;
}
