// Line breaks where a long text without other places to cut may be cut
// into scan blocks.
//
//   std::string error;
//   if (!seam_may_join(PiiKind::Phone, window, nl, open_start, open_end, error)) ... cut after window[nl] ...
//
// Data exports, ledgers and hex dumps are lines of figures with no
// character that no match contains, so they would be scanned as one block
// on one thread. A line break is a safe edge for one category's scan when
// that scan over the whole text finds exactly what it finds over the text
// up to and including the break and over the text after it: no match and
// no value cut by line breaks takes the break, and what each side sees at
// the edge is what it sees in the whole text (a line break is no word
// character, no digit and no separator any look-behind wants). Many
// patterns may take a line break (\s between digit groups, a label's white
// space, values joined across lines), so each break is judged by what
// stands around it.
//
// The scans before a category's rewrite the text, so a break that is safe
// in the text as it came may not be once an earlier scan put a
// replacement next to it: the caller judges each break again, per scan,
// whenever the text around it changed (detect_pii.cpp).
//
// Thread safety: pure; the compiled patterns are shared read-only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pii/pii_kind.h"

namespace pellorin {

// Bytes on each side of a break that the judgement looks at: enough for
// the longest match that may take a line break (a French number of
// fifteen digits with non-ASCII spaces and digits), what its look-arounds
// see and the pieces of a value cut by line breaks.
inline constexpr std::size_t kSeamContext = 256;

// True when a scan of `kind` might find something other across the line
// break at window[nl] than the two sides give apart. `window` holds the
// bytes around the break (at most kSeamContext on each side); `open_start`
// and `open_end` say whether the text goes on beyond the window's edges
// (false where the window ends at the text's end or at another block's
// edge). True as well when a search failed (`error` holds the message).
[[nodiscard]] bool seam_may_join(PiiKind kind, std::string_view window, std::size_t nl, bool open_start,
                                 bool open_end, std::string& error);

}  // namespace pellorin
