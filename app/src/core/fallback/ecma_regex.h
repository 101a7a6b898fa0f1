// Regular expressions with the ECMAScript meanings the fallback's patterns
// (and the users' custom rules) are written for, on QRegularExpression.
//
// PCRE2 without Unicode properties already gives ECMAScript's ASCII "\d",
// "\w" and "\b"; only "\s" differs: ECMAScript's covers Unicode white space
// and line terminators (no-break space, U+2028, the ideographic space...),
// PCRE2's only ASCII. ecmaToPcre() spells "\s" (and "\S" outside brackets)
// as an explicit class, also inside brackets.
//
// Thread safety: a compiled QRegularExpression may be shared by threads for
// matching (Qt documents it reentrant and thread-safe for const use).
#pragma once

#include <QRegularExpression>
#include <QString>

namespace pellorin {

[[nodiscard]] QString ecmaToPcre(const QString& pattern);

// Compiles `pattern` with ECMAScript meanings; check isValid() on the result.
[[nodiscard]] QRegularExpression compileEcma(const QString& pattern, bool caseInsensitive = false);

}  // namespace pellorin
