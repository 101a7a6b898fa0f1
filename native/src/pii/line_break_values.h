// Values that line breaks cut into pieces.
//
//   auto found = find_broken_values(text, PiiKind::Iban);
//   for (const BrokenValue& v : *found) ... text[v.begin, v.end) holds v.value with a break inside ...
//
// A PDF reader delivers the lines of a narrow table cell as separate lines,
// and layout repair rightly leaves a line that starts with a digit or
// follows a "-" or "@" on its own. An IBAN wrapped after "GB82 WEST 1234",
// a key wrapped after "sk-live-" or an address wrapped after "@" then
// matches nowhere whole, and its pieces either stay in clear or turn up as
// other categories. For the categories that join (SECRET, EMAIL, IBAN,
// CARD), each line break between two pieces that could belong to one value
// is looked at: the end of the line before it, the start of the line after
// it (and, while a piece fills its whole line, the lines after that, up to
// four pieces) are joined and searched with the category's own pattern,
// and a match that reaches across a join is a value when the category's
// check accepts it (IBAN and card check digits; a card must also start
// like a card number and be grouped like one). A blank line ends a chain.
//
// Joined: IBAN and card groups with one space where the break stood
// (unless the piece before ends in a space or dash: the break separates
// groups as a space does, so a wrapped value and the same value on one line
// are one finding); keys and addresses with nothing, as they hold no
// spaces.
//
// Only the line breaks, white space around them ([ \t\r] before, [ \t]
// after) and the pieces are looked at, and a piece reaches no further than
// its own line and kMaxPieceBytes: the result for a stretch of text does not depend
// on text beyond the nearest character that no value contains, so blocks
// cut after such characters find what the whole text finds.
//
// Thread safety: pure; the compiled patterns are shared read-only.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "pii/pii_kind.h"

namespace pellorin {

inline constexpr std::size_t kMaxPieceBytes = 72;

struct BrokenValue {
  std::size_t begin = 0;  // [begin, end) of the text: the value's pieces and the break between them
  std::size_t end = 0;
  std::string value;      // the pieces joined (see above): the finding's original
  // The value's last line goes on with more words after white space: one
  // line break is kept after the replacement so they keep a line of their
  // own. Otherwise the replacement takes the value's lines, breaks included.
  bool keep_break = false;
};

// True for the categories whose values are looked for across line breaks.
[[nodiscard]] bool joins_line_breaks(PiiKind kind) noexcept;

// The values of `kind` that a line break of `text` cuts, sorted and not
// overlapping. Error: the regex engine's message. Empty for other kinds.
[[nodiscard]] std::expected<std::vector<BrokenValue>, std::string> find_broken_values(std::string_view text,
                                                                                      PiiKind kind);

// Whether the line break at `nl` may take part in a value of `kind` cut by
// line breaks, or in a run of pieces that goes on past it: true unless the
// text up to and including the break and the text after it, each looked
// at alone, give exactly the values the whole text gives. `text` may be a
// window of a larger text that goes on before it (`open_start`) or after
// it (`open_end`); an answer that needs bytes beyond such an edge is true,
// as is one that hit a search error (`error` then holds the engine's
// message). False for the kinds that join nothing.
[[nodiscard]] bool break_may_join(std::string_view text, std::size_t nl, PiiKind kind, bool open_start, bool open_end,
                                  std::string& error);

// The longest prefix of [start, end) of `text`, ending before one of its
// single spaces, that the IBAN pattern matches whole and that passes the
// check digits, ending after `min_end`; its end, or 0 when there is none.
// Error: the regex engine's message.
[[nodiscard]] std::expected<std::size_t, std::string> valid_iban_prefix_end(std::string_view text, std::size_t start,
                                                                            std::size_t end, std::size_t min_end = 0);

}  // namespace pellorin
