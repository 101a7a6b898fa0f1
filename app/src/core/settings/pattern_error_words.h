// What the custom-rule editor says about a pattern PCRE2 refuses, in words
// a user who is not a regular-expression expert can act on: "A parenthesis
// is not closed." rather than "missing closing parenthesis at offset 8".
// Errors without words of their own fall back to a general sentence that
// still quotes PCRE2's text, so nothing the user could look up is lost.
//
// Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

namespace pellorin {

// The sentence for PCRE2 compile error `code`, found at UTF-8 byte `offset`
// of `pattern` (the pattern as compiled); the position is given in
// characters, counted from 1, when it helps to find the place.
[[nodiscard]] QString patternErrorInWords(int code, std::size_t offset, const QString& pattern);

// The group names a pattern gives ((?<name>...), (?'name'...),
// (?P<name>...)), in order.
[[nodiscard]] QStringList namedGroups(const QString& pattern);

}  // namespace pellorin
