// Repairs of damaged Hebrew in a PDF's text layer.
//
// Two kinds of damage occur: Hebrew letters reported as the Latin-1
// letters à … ú (fonts laid out like ISO 8859-8 without a Unicode map),
// and Hebrew in visual order (every Hebrew word reads reversed, because
// characters come sorted left to right). The PDF reader maps the first
// with latin1_to_hebrew when legacy_hebrew_encoded says so, and reorders
// every line with rtl_line_to_logical when hebrew_text_reversed says so.
//
// All functions are pure, thread-safe and take and return UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

// Every U+00E0..U+00FA becomes U+05D0..U+05EA (alef..tav); all else stays.
[[nodiscard]] std::string latin1_to_hebrew(std::string_view text);

// True when `text` has no Hebrew-block character (U+0590..U+05FF), at
// least 8 characters in U+00E0..U+00FA, and at most one ASCII letter for
// every three of those: Hebrew read through a Latin-1 layout, not a Latin
// language with accents.
[[nodiscard]] bool legacy_hebrew_encoded(std::string_view text);

// Alphabetic or numeric in the Unicode sense, and not ASCII.
[[nodiscard]] bool is_non_ascii_alphanumeric(char32_t c) noexcept;

// True when `text` looks like Hebrew in visual order: some word (split at
// Unicode white space, counting only non-ASCII letters and digits) starts
// with a final letter. Otherwise false when some word ends with one, and
// `default_answer` when no word tells.
[[nodiscard]] bool hebrew_text_reversed(std::string_view text, bool default_answer);

// One visual-order line in logical order: runs of right-to-left text,
// ASCII words and numbers (with inner . , - / : @ _), and the neutral
// characters between them are emitted last run first; right-to-left and
// neutral runs are reversed (neutral brackets mirrored), ASCII runs kept.
// A line without any R or AL character comes back unchanged.
[[nodiscard]] std::string rtl_line_to_logical(std::string_view line);

}  // namespace pellorin
