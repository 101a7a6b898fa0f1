#include "readers/extract_document.h"

#include "core/utf8.h"

namespace pellorin {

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
  return plain_text_document(input.data);
}

}  // namespace pellorin
