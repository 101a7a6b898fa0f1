#include "readers/extract_document.h"

#include "core/utf8.h"
#include "pdf/pdf_extract.h"
#include "readers/looks_delimited.h"
#include "readers/parser_csv.h"
#include "readers/parser_docx.h"
#include "readers/parser_epub.h"
#include "readers/parser_html.h"
#include "readers/parser_xls.h"
#include "readers/parser_xlsx.h"
#include "readers/sniff_format.h"

namespace pellorin {
namespace {

constexpr std::string_view kOleSignature("\xD0\xCF\x11\xE0", 4);

// Bytes that are not UTF-8 are plain text at once (the exit repairs them);
// the delimited-text test runs only on UTF-8.
Expected<ExtractedDocument> text_path(std::string_view bytes) {
  if (utf8::is_valid(bytes) && looks_delimited(bytes)) return csv_extract(bytes);
  ExtractedDocument doc;
  doc.text = bytes;
  return doc;
}

// The readers build their text from what their libraries report: XML
// character references that name surrogates or numbers beyond U+10FFFF,
// FreeXL's strings, PDFium's code points. Everything after them relies on
// UTF-8 (PCRE2 runs with its UTF check off; the JSON writers and the
// tokenizers assume it), so the text is checked once here, on its way
// out, and only an invalid one pays for the repair.
void repair_utf8(std::string& text) {
  if (!utf8::is_valid(text)) text = utf8::decode_lossy(text);
}

void repair_utf8(ExtractedDocument& doc) {
  repair_utf8(doc.text);
  for (PdfPageText& page : doc.pages) {
    if (utf8::is_valid(page.text)) continue;  // so are its lines: the page text joins them with LF
    page.text = utf8::decode_lossy(page.text);
    for (PdfLine& line : page.lines) repair_utf8(line.text);
  }
}

Expected<ExtractedDocument> read_bytes(std::string_view bytes) {
  switch (sniff_format(bytes)) {
    case DocumentFormat::Pdf:
      return pdf_extract(bytes);
    case DocumentFormat::Docx:
      return docx_extract(bytes);
    case DocumentFormat::Html:
      return html_extract(bytes);
    case DocumentFormat::Epub:
      return epub_extract(bytes);
    case DocumentFormat::Csv:
      return csv_extract(bytes);
    case DocumentFormat::Spreadsheet:
      return bytes.starts_with(kOleSignature) ? xls_extract(bytes) : xlsx_extract(bytes);
    case DocumentFormat::Text:
      break;
  }
  return text_path(bytes);
}

}  // namespace

Expected<ExtractedDocument> extract_document(const DocumentInput& input) {
  if (input.kind == DocumentInput::Kind::Text) {
    // The C interface accepts only valid UTF-8 text.
    ExtractedDocument doc;
    doc.text = input.data;
    return doc;
  }
  auto doc = read_bytes(input.data);
  if (doc) repair_utf8(*doc);
  return doc;
}

}  // namespace pellorin
