// docx_extract: the main body of a Word document (Office Open XML) as
// plain text.
//
// Paragraphs and tables of the body in document order, each followed by
// LF; within a paragraph the text of runs and hyperlinks, TAB for a tab and
// LF for a break or carriage return; a table row is its cells, each
// followed by TAB, then LF (nested tables inline in their cell). Headers,
// footers, notes, comments, tracked insertions and deletions, content
// controls, fields and drawings contribute nothing.
//
// Hostile files: word/document.xml is read with a cap of kDocxEntryLimit
// bytes, within the document's inflate budget; its raw tag nesting may not
// exceed MAX_DOCX_DEPTH (checked before the XML is parsed), and the walk
// itself refuses hyperlinks or tables nested deeper than that. The XML is
// streamed: a paragraph costs its text, never a tree node, so a document of
// millions of tiny paragraphs costs what its text does.
//
// Errors (ParseFailed): "docx: zip open: ...", "docx: document.xml: ...",
// "docx: read document.xml: ...", "docx: element nesting deeper than 64
// levels", "docx: ..." (the XML reader), "docx: nesting deeper than 64
// levels"; (DocumentTooComplex) "docx: read document.xml: archive expands
// beyond ...", "docx: text exceeds the limit of ... bytes". Thread safety:
// stateless.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

inline constexpr std::size_t MAX_DOCX_DEPTH = 64;

// The most that is inflated from word/document.xml.
inline constexpr std::size_t kDocxEntryLimit = std::size_t{256} << 20;

[[nodiscard]] Expected<ExtractedDocument> docx_extract(std::string_view bytes);

// The deepest element nesting of `xml` by a scan of its raw tags (no
// attribute parsing: a ">" inside an attribute value ends the tag there).
[[nodiscard]] std::size_t docx_max_nesting_depth(std::string_view xml);

}  // namespace pellorin
