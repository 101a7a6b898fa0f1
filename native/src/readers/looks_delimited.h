// looks_delimited: decides whether a text is delimited data (CSV, TSV,
// semicolon- or pipe-separated) rather than prose.
//
// It looks at the first five non-blank lines only. Each delimiter in turn
// (TAB, "|", ",", ";") must occur equally often outside double-quoted
// fields on every one of them; a
// pipe needs at least three fields, and comma or semicolon data must not
// read like sentences (no line ending in ".", "!" or "?", and two-field
// data needs three lines). The delimited-text reader picks its own
// delimiter afterwards.
//
// Thread safety: stateless.
#pragma once

#include <string_view>

namespace pellorin {

[[nodiscard]] bool looks_delimited(std::string_view text);

}  // namespace pellorin
