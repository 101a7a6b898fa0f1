// Placeholder protection: hides allowlisted text from the detectors.
//
//   Placeholders p = protect_allowlisted(text, allowlist);   // text now holds U+E000...
//   ... run the detectors on text ...
//   restore_placeholders(text, p);                           // originals back
//
// Every case-insensitive occurrence of an exact entry (longest entries
// first), and then every e-mail address the allowlist accepts, becomes one
// private-use character of its own, so no pattern can match across or into
// it. At most kMaxPlaceholders occurrences are hidden; later ones stay in
// clear (the scans still ask the allowlist for every match).
//
// Placeholders are drawn from U+E000 upwards, skipping any code point the
// text already contains: restoring a placeholder must never overwrite a
// private-use character that was in the document (symbol fonts in PDFs
// produce them).
//
// Thread safety: works on its arguments only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pii/allowlist.h"

namespace pellorin {

inline constexpr std::size_t kMaxPlaceholders = 6400;
inline constexpr char32_t kFirstPlaceholder = 0xE000;
inline constexpr char32_t kLastPlaceholder = 0xF8FF;

struct Placeholders {
  struct Record {
    char32_t placeholder;
    std::string original;  // the matched text as it stood when it was hidden
  };
  std::vector<Record> records;  // in order of creation
};

// Hides allowlisted occurrences in `text`. Nothing happens without an exact
// or domain entry. An entry whose literal pattern does not compile is
// skipped.
[[nodiscard]] Placeholders protect_allowlisted(std::string& text, const Allowlist& allowlist);

// Puts every placeholder's original back, in one pass.
void restore_placeholders(std::string& text, const Placeholders& placeholders);

}  // namespace pellorin
