/*
 * Pass-through bodies for the preparation passes and helpers: each returns its input text
 * unchanged, or the whole block as its line.
 */
#include "prepare/text_preparation.h"

namespace pellorin {

std::string strip_headers_footers(const ExtractedDocument& doc) { return doc.text; }
std::string normalize_text(std::string_view text) { return std::string(text); }
std::string sanitizer_output(std::string_view text, const PipelineOptions&) { return std::string(text); }
std::string collapse_whitespace(std::string_view line) { return std::string(line); }
std::string_view first_line(std::string_view block) { return block; }
std::string_view last_line(std::string_view block) { return block; }
// Always empty: no line counts as repeated, so nothing is stripped.
std::optional<std::string> find_repeated_line(const std::vector<std::string_view>&, std::size_t) { return {}; }

}  // namespace pellorin
