// The budget of one document: what a single reader call may spend on it,
// whatever the file claims or repeats.
//
//   auto zip = ZipArchive::open(bytes);          // inflates at most kDocumentInflateBudget
//   if (out.size() > kDocumentTextBudget) return document_too_complex("docx: ...");
//
// Caps that keep the first part of a document (the first 5,000 rows of a
// table, its first 128 cells per row, the first kXlsxMaxSheets sheets) are
// not budgets: the reader keeps reading within them. A budget ends the call:
// a document that needs more than it is refused with DocumentTooComplex
// (status 11 at the C interface), so the caller learns why, instead of a
// reader spending minutes and gigabytes inside the caller's process.
//
// Thread safety: constants and a stateless helper.
#pragma once

#include <cstddef>
#include <string>

#include "core/engine_error.h"

namespace pellorin {

// Bytes one document's archive may inflate, all entries together and every
// read counted (a part read twice costs twice). The largest honest packages
// we know stay far below it: the readers' benchmark document, a 5 MB DOCX of
// prose, holds 42 MB of document XML; a 1,000-page novel holds about 10 MB.
// Parsing XML costs about a second per 100 MB here, so this also bounds the
// parse work of a package whose parts are all read.
inline constexpr std::size_t kDocumentInflateBudget = std::size_t{128} << 20;

// Bytes of text one document may yield. Every later stage (detection,
// token counting, the result's copies) works in proportion to it; a book of
// 1,000 pages is about 3 MB of text.
inline constexpr std::size_t kDocumentTextBudget = std::size_t{64} << 20;

[[nodiscard]] inline std::unexpected<EngineError> document_too_complex(std::string message) {
  return engine_error(EngineErrorKind::DocumentTooComplex, std::move(message));
}

}  // namespace pellorin
