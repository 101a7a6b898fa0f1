// The records that travel between the C interface, the document readers and
// the pipeline stages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

// What a sanitize call reads: a text (already validated UTF-8) or the raw
// bytes of a document file. Always an owned copy of the caller's data.
struct DocumentInput {
  enum class Kind : std::uint8_t { Text, Bytes };
  Kind kind = Kind::Text;
  std::string data;
};

// The request's options after decoding. Allowlist entries are split and
// trimmed but not parsed yet.
struct PipelineOptions {
  std::vector<std::string> allowlist;
  std::optional<std::string> custom_pattern;
  std::uint32_t chunk_budget = 0;
  std::uint32_t pii_mask = 0;
  bool strip_headers_footers = false;
  bool scrub_pii = false;
  bool normalize_layout = false;
  bool wrap_xml = false;
  bool auto_chunk = false;
  bool pseudonymize = false;
  bool deep_scan = false;
};

enum class DocumentFormat : std::uint8_t {
  Text = 0,
  Pdf = 1,
  Docx = 2,
  Html = 3,
  Epub = 4,
  Csv = 5,
  Spreadsheet = 6,
};

// One assembled line of a PDF page.
struct PdfLine {
  std::string text;
  float top = 0;          // points from the top of the page to the line's first character
  float page_height = 0;  // points
};

struct PdfPageText {
  std::string text;  // the lines' texts joined with "\n"
  std::vector<PdfLine> lines;
};

// What a reader returns: the whole text and, for PDF only, the page lines
// that header and footer stripping works on.
struct ExtractedDocument {
  std::string text;
  std::vector<PdfPageText> pages;
  std::uint32_t page_count = 1;
  DocumentFormat format = DocumentFormat::Text;
};

}  // namespace pellorin
