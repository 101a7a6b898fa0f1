// Text preparation: the three passes between a reader's text and PII
// detection. None of them fails; every input, the empty text included,
// gives a string.
//
//   strip_headers_footers  running headers and footers repeated across
//                          PDF pages (page mode) or text blocks (text mode)
//   normalize_text         invisible and control characters out, then NFKC
//   sanitizer_output       layout repair and the optional context wrapper
//
// Thread safety: stateless; may run on many threads at once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"

namespace pellorin {

[[nodiscard]] std::string strip_headers_footers(const ExtractedDocument& doc);
// The same over a text and its PDF pages held elsewhere (the text need not
// be a document's own string: a caller's buffer is stripped without a copy).
[[nodiscard]] std::string strip_headers_footers(std::string_view text, std::span<const PdfPageText> pages);
// Both take the text by value: a text that needs no change is handed back
// without a copy, which matters for documents of hundreds of megabytes.
[[nodiscard]] std::string normalize_text(std::string text);
[[nodiscard]] std::string sanitizer_output(std::string text, const PipelineOptions& options);

// Helpers, exposed for tests.
[[nodiscard]] std::string collapse_whitespace(std::string_view line);
[[nodiscard]] std::string_view first_line(std::string_view block);
[[nodiscard]] std::string_view last_line(std::string_view block);
[[nodiscard]] std::optional<std::string> find_repeated_line(const std::vector<std::string_view>& candidates,
                                                            std::size_t block_count);

}  // namespace pellorin
