// epub_extract: an EPUB book as plain text, chapter after chapter in
// reading order.
//
// The package document is found through META-INF/container.xml; its
// manifest and spine are read with three regular expressions (no full
// EPUB parser), and chapter paths are resolved against the package
// document's folder. Each chapter is rendered from (X)HTML like the HTML
// path. If the container, package document or spine cannot be used, every
// .xhtml/.html/.htm entry is read in archive order instead. A chapter that
// cannot be read leaves "\n[EPUB: chapter '<path>' could not be read]\n"
// in its place.
//
// Hostile files: each entry read is capped at EPUB_ENTRY_LIMIT bytes, all
// reads of one book together at the document's inflate budget, and the
// text at kMaxEpubText, the document's text budget. A spine may name one
// huge chapter thousands of times: each chapter is inflated and rendered
// once, and its repeats cost only their text.
//
// Errors (ParseFailed): "epub: " + the archive error when the bytes are no
// ZIP archive or, in the fallback, an entry cannot be opened.
// (DocumentTooComplex): "epub: text exceeds ..." and "epub: archive expands
// beyond ...". Thread safety: the regular expressions are compiled once per
// process and shared read-only; everything else is per call.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/engine_error.h"
#include "readers/document_budget.h"
#include "readers/package_path.h"

namespace pellorin {

class ZipArchive;

inline constexpr std::size_t EPUB_ENTRY_LIMIT = 52'428'800;
inline constexpr std::size_t kEpubEntryLimit = EPUB_ENTRY_LIMIT;
inline constexpr std::size_t kMaxEpubText = kDocumentTextBudget;

// `text_limit` lets tests use a smaller text cap.
[[nodiscard]] Expected<ExtractedDocument> epub_extract(std::string_view bytes, std::size_t text_limit = kMaxEpubText);

// One entry, at most EPUB_ENTRY_LIMIT bytes. Error: "epub read <name>: ...".
[[nodiscard]] std::expected<std::string, std::string> zip_read_entry_capped(ZipArchive& zip, std::string_view name);

// The chapter paths in spine order, or why they could not be found
// ("epub: missing rootfile", "epub: empty spine", "epub: spine unresolved"
// or a read error); any reason selects the fallback.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> resolve_spine_paths(ZipArchive& zip);

}  // namespace pellorin
