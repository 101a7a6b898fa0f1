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

Expected<ExtractedDocument> text_path(std::string_view bytes) {
  if (!utf8::is_valid(bytes)) return plain_text_document(bytes);
  if (looks_delimited(bytes)) return csv_extract(bytes);
  return plain_text_document(bytes);
}

}  // namespace

ExtractedDocument plain_text_document(std::string_view bytes) {
  ExtractedDocument doc;
  doc.text = utf8::is_valid(bytes) ? std::string(bytes) : utf8::decode_lossy(bytes);
  return doc;
}

Expected<ExtractedDocument> extract_document(const DocumentInput& input) {
  if (input.kind == DocumentInput::Kind::Text) {
    ExtractedDocument doc;
    doc.text = input.data;
    return doc;
  }
  const std::string_view bytes = input.data;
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

}  // namespace pellorin
