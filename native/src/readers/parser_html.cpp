/*
 * Wraps render_html: its text becomes the document's text with format Html, and any renderer error
 * becomes ParseFailed prefixed "html: ".
 */
#include "readers/parser_html.h"

#include "readers/html_renderer.h"

namespace pellorin {

Expected<ExtractedDocument> html_extract(std::string_view bytes) {
  auto text = render_html(bytes);
  if (!text) return engine_error(EngineErrorKind::ParseFailed, "html: " + text.error());
  ExtractedDocument doc;
  doc.text = std::move(*text);
  doc.format = DocumentFormat::Html;
  return doc;
}

}  // namespace pellorin
