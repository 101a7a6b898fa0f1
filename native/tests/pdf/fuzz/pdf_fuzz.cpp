// libFuzzer target for the PDF path: arbitrary bytes through the reader
// (and the PDFium this build provides), and arbitrary text through the
// Hebrew repairs. Besides crashes and sanitizer reports it checks what
// every successful read must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utf8.h"
#include "pdf/pdf_extract.h"
#include "pdf/rtl_repair.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void check_document(const pellorin::ExtractedDocument& doc) {
  require(pellorin::utf8::is_valid(doc.text));
  std::string joined;
  for (const pellorin::PdfPageText& page : doc.pages) {
    std::string lines;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      require(page.lines[i].top >= 0);
      if (i > 0) lines += '\n';
      lines += page.lines[i].text;
    }
    require(lines == page.text);
    if (!page.text.empty()) joined += (joined.empty() ? "" : "\n\n") + page.text;
  }
  require(joined == doc.text);
}

}  // namespace

// Opens PDFium before the first input, so that the coverage of the
// stand-in (opened at run time) counts from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)pellorin::pdfium_state();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto doc = pellorin::pdf_extract(bytes)) check_document(*doc);

  const std::string text = pellorin::utf8::decode_lossy(bytes);
  require(pellorin::utf8::is_valid(pellorin::rtl_line_to_logical(text)));
  require(pellorin::utf8::is_valid(pellorin::latin1_to_hebrew(text)));
  (void)pellorin::hebrew_text_reversed(text, false);
  (void)pellorin::legacy_hebrew_encoded(text);
  return 0;
}
