/*
 * Turns word/document.xml into text by streaming it. docx_extract opens the archive, reads the
 * entry under a byte cap, and checks its UTF-8 and raw tag depth. It then feeds each pull-reader
 * event to BodyWalk. BodyWalk keeps a stack of open elements, each given a role from its parent's
 * role and its own local name. It appends text, tabs and line ends to the document's text as
 * elements start and end, and the text budget is checked after every text event.
 */
#include "readers/parser_docx.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "readers/document_budget.h"
#include "readers/xml_pull_reader.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

std::unexpected<EngineError> fail(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "docx: " + std::move(message));
}

std::unexpected<EngineError> too_deep() {
  return fail("nesting deeper than " + std::to_string(MAX_DOCX_DEPTH) + " levels");
}

// What an open element is to the walk. The body's paragraphs and tables,
// a paragraph's runs and hyperlinks, a run's text, tabs and breaks, a
// table's rows and cells are all direct children of one another; anything
// else, and everything inside it, is Skipped.
enum class Role : std::uint8_t { Document, Body, Paragraph, Hyperlink, Run, Text, Table, Row, Cell, Skipped };

// One entry of the walk's stack. `depth` counts hyperlinks and tables together, so one limit
// bounds both kinds of nesting.
struct Open {
  Role role;
  std::uint32_t depth;  // hyperlinks and tables around this element
  bool in_body;         // a direct child of the body: ends with LF
};

// The walk of the body as a stream: an element is looked at when it starts
// and finished when it ends, so nothing but the text is kept, however many
// paragraphs the document holds.
class BodyWalk {
 public:
  explicit BodyWalk(std::string& out) : out_(out) {}

  // A child's role depends only on its parent's role and its own local name. An element that fits
  // no rule becomes Skipped, and since Skipped has no branch, all of its descendants are Skipped
  // too. Elements after the root has closed are not pushed.
  Expected<void> start(std::string_view name, bool empty) {
    const Role parent = open_.empty() ? Role::Skipped : open_.back().role;
    const std::uint32_t depth = open_.empty() ? 0 : open_.back().depth;
    Open next{Role::Skipped, depth, false};
    if (open_.empty()) {
      if (seen_root_) return {};
      seen_root_ = true;
      // Only the local name is compared, so any namespace prefix on the root is accepted.
      if (name != "document") return fail("word/document.xml has no document element");
      next.role = Role::Document;
    } else if (parent == Role::Document) {
      // Only the first body counts; a second one is Skipped with all its content.
      if (name == "body" && !seen_body_) {
        seen_body_ = true;
        next.role = Role::Body;
      }
    } else if (parent == Role::Body) {
      // Set before the name test, so even a Skipped child of the body carries it; end() uses it
      // only for paragraphs and tables.
      next.in_body = true;
      if (name == "p") {
        // A body paragraph restarts the count at 0 and a body table at 1, so a table inside a cell
        // of a body table gets depth 2.
        next = {Role::Paragraph, 0, true};
      } else if (name == "tbl") {
        next = {Role::Table, 1, true};
      }
    } else if (parent == Role::Paragraph || parent == Role::Hyperlink) {
      if (name == "r") {
        next.role = Role::Run;
      } else if (name == "hyperlink") {
        // The test comes before the push: the 64th nested hyperlink is allowed and the 65th fails.
        if (depth + 1 > MAX_DOCX_DEPTH) return too_deep();
        next = {Role::Hyperlink, depth + 1, false};
      }
    } else if (parent == Role::Run) {
      if (name == "t") {
        next.role = Role::Text;
      } else if (name == "tab") {
        // Tabs and breaks write their character on start and are then pushed as Skipped, so
        // anything inside them adds nothing.
        out_ += '\t';
      } else if (name == "br" || name == "cr") {
        out_ += '\n';
      }
    } else if (parent == Role::Table) {
      if (name == "tr") next.role = Role::Row;
    } else if (parent == Role::Row) {
      if (name == "tc") next.role = Role::Cell;
    } else if (parent == Role::Cell) {
      if (name == "p") {
        next.role = Role::Paragraph;
      } else if (name == "tbl") {
        if (depth + 1 > MAX_DOCX_DEPTH) return too_deep();
        next = {Role::Table, depth + 1, false};
      }
    }
    open_.push_back(next);
    // An empty element is popped at once, so the stack still matches the nesting; an empty body
    // paragraph still writes its LF through end().
    if (empty) end();
    return {};
  }

  // Pops the innermost element and writes what closes it. A one-row body table with cells "a" and
  // "b" yields "a\tb\t\n\n": a TAB per cell, an LF for the row, and an LF for the body-level
  // table.
  void end() {
    if (open_.empty()) return;
    const Open closed = open_.back();
    open_.pop_back();
    if (closed.role == Role::Cell) out_ += '\t';
    if (closed.role == Role::Row) out_ += '\n';
    if (closed.in_body && (closed.role == Role::Paragraph || closed.role == Role::Table)) out_ += '\n';
  }

  void text(std::string_view s) {
    // Text counts only directly inside a run's t element; text anywhere else, including inside
    // Skipped elements, is dropped.
    if (!open_.empty() && open_.back().role == Role::Text) out_ += s;
  }

  [[nodiscard]] bool found_body() const { return seen_body_; }

 private:
  std::string& out_;
  std::vector<Open> open_;
  bool seen_root_ = false;
  bool seen_body_ = false;
};

}  // namespace

// Tags beginning with '!' or '?' and self-closing tags leave the depth unchanged, and an end tag
// at depth 0 is ignored. For example, "<a><b/><c></c></a>" gives 2. The scan stops at a "<" that
// has no later ">".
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
  // A Budget error means the archive's total inflate budget ran out; it is reported as
  // DocumentTooComplex, not ParseFailed.
  auto xml = zip->read("word/document.xml", kDocxEntryLimit);
  if (!xml) {
    if (xml.error().stage == ZipReadError::Stage::Budget) {
      return document_too_complex("docx: read document.xml: " + xml.error().message);
    }
    // Stage Read gets the "read document.xml: " prefix; every other stage gets "document.xml: ".
    const bool opened = xml.error().stage == ZipReadError::Stage::Read;
    return fail((opened ? "read document.xml: " : "document.xml: ") + xml.error().message);
  }
  if (!utf8::is_valid(*xml)) return fail("read document.xml: stream did not contain valid UTF-8");
  // Runs over the whole text before the pull reader is opened, so the walk never meets nesting
  // deeper than MAX_DOCX_DEPTH.
  if (docx_max_nesting_depth(*xml) > MAX_DOCX_DEPTH) {
    return fail("element nesting deeper than " + std::to_string(MAX_DOCX_DEPTH) + " levels");
  }

  ExtractedDocument doc;
  doc.format = DocumentFormat::Docx;
  std::string& out = doc.text;
  replace_invalid_char_refs(*xml);
  auto reader = XmlPullReader::open(*xml);
  if (!reader) return fail(reader.error());
  BodyWalk walk(out);
  for (;;) {
    auto more = reader->next();
    if (!more) return fail(more.error());
    if (!*more) break;
    switch (reader->kind()) {
      case XmlPullReader::Kind::Element:
        if (auto r = walk.start(reader->local_name(), reader->is_empty_element()); !r) {
          return std::unexpected(std::move(r.error()));
        }
        break;
      case XmlPullReader::Kind::EndElement:
        walk.end();
        break;
      case XmlPullReader::Kind::Text:
        walk.text(reader->text());
        // The budget is tested only after text events; exceeding it discards the partial text and
        // returns an error.
        if (out.size() > kDocumentTextBudget) {
          return document_too_complex("docx: text exceeds the limit of " + std::to_string(kDocumentTextBudget) +
                                      " bytes");
        }
        break;
      case XmlPullReader::Kind::Other:
        break;
    }
  }
  // A file with a document root but no body element fails even though its XML parsed.
  if (!walk.found_body()) return fail("the document has no body");
  return doc;
}

}  // namespace pellorin
