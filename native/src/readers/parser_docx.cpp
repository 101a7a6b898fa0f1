#include "readers/parser_docx.h"

#include <pugixml.hpp>

#include <string>

#include "core/utf8.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

// Element names without their namespace prefix. The WordprocessingML
// elements the walk looks at are direct children of one another, where no
// other vocabulary uses the same local names.
std::string_view local_name(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::unexpected<EngineError> fail(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "docx: " + std::move(message));
}

std::unexpected<EngineError> too_deep() {
  return fail("nesting deeper than " + std::to_string(MAX_DOCX_DEPTH) + " levels");
}

void run_text(const pugi::xml_node& run, std::string& out) {
  for (const pugi::xml_node& child : run.children()) {
    const std::string_view name = local_name(child);
    if (name == "t") {
      for (const pugi::xml_node& piece : child.children()) {
        if (piece.type() == pugi::node_pcdata || piece.type() == pugi::node_cdata) out += piece.value();
      }
    } else if (name == "tab") {
      out += '\t';
    } else if (name == "br" || name == "cr") {
      out += '\n';
    }
  }
}

// The paragraph and table walks; `depth` counts hyperlinks and tables.
Expected<void> docx_paragraph_text(const pugi::xml_node& parent, std::string& out, std::size_t depth) {
  for (const pugi::xml_node& child : parent.children()) {
    const std::string_view name = local_name(child);
    if (name == "r") {
      run_text(child, out);
    } else if (name == "hyperlink") {
      if (depth + 1 > MAX_DOCX_DEPTH) return too_deep();
      if (auto r = docx_paragraph_text(child, out, depth + 1); !r) return r;
    }
  }
  return {};
}

Expected<void> docx_table_text(const pugi::xml_node& table, std::string& out, std::size_t depth) {
  for (const pugi::xml_node& row : table.children()) {
    if (local_name(row) != "tr") continue;
    for (const pugi::xml_node& cell : row.children()) {
      if (local_name(cell) != "tc") continue;
      for (const pugi::xml_node& item : cell.children()) {
        const std::string_view name = local_name(item);
        if (name == "p") {
          if (auto r = docx_paragraph_text(item, out, depth); !r) return r;
        } else if (name == "tbl") {
          if (depth + 1 > MAX_DOCX_DEPTH) return too_deep();
          if (auto r = docx_table_text(item, out, depth + 1); !r) return r;
        }
      }
      out += '\t';
    }
    out += '\n';
  }
  return {};
}

}  // namespace

std::size_t docx_max_nesting_depth(std::string_view xml) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = xml.find('<', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = xml.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(open + 1, close - open - 1);
    pos = close + 1;
    if (tag.starts_with('!') || tag.starts_with('?')) continue;
    if (tag.starts_with('/')) {
      if (depth > 0) --depth;
      continue;
    }
    if (tag.ends_with('/')) continue;
    ++depth;
    if (depth > deepest) deepest = depth;
  }
  return deepest;
}

Expected<ExtractedDocument> docx_extract(std::string_view bytes) {
  auto zip = ZipArchive::open(bytes);
  if (!zip) return fail("zip open: " + zip.error());
  auto xml = zip->read("word/document.xml", kDocxEntryLimit);
  if (!xml) {
    const bool opened = xml.error().stage == ZipReadError::Stage::Read;
    return fail((opened ? "read document.xml: " : "document.xml: ") + xml.error().message);
  }
  if (!utf8::is_valid(*xml)) return fail("read document.xml: stream did not contain valid UTF-8");
  if (docx_max_nesting_depth(*xml) > MAX_DOCX_DEPTH) {
    return fail("element nesting deeper than " + std::to_string(MAX_DOCX_DEPTH) + " levels");
  }

  // The buffer is ours: parse in place, without a copy. pugixml's parser
  // and its tree teardown are not recursive, so depth cannot hurt them.
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      xml->data(), xml->size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed) {
    return fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  }
  const pugi::xml_node root = document.document_element();
  if (local_name(root) != "document") return fail("word/document.xml has no document element");
  pugi::xml_node body;
  for (const pugi::xml_node& child : root.children()) {
    if (local_name(child) == "body") {
      body = child;
      break;
    }
  }
  if (!body) return fail("the document has no body");

  ExtractedDocument doc;
  doc.format = DocumentFormat::Docx;
  std::string& out = doc.text;
  out.reserve(xml->size() / 8);
  for (const pugi::xml_node& child : body.children()) {
    const std::string_view name = local_name(child);
    if (name == "p") {
      if (auto r = docx_paragraph_text(child, out, 0); !r) return std::unexpected(std::move(r.error()));
      out += '\n';
    } else if (name == "tbl") {
      if (auto r = docx_table_text(child, out, 1); !r) return std::unexpected(std::move(r.error()));
      out += '\n';
    }
  }
  return doc;
}

}  // namespace pellorin
