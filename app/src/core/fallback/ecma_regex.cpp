/*
 * Rewrites an ECMAScript pattern in one pass, tracking whether the scan is inside a bracket class.
 * This lets \s and \S become an explicit Unicode white-space class, and compileEcma compiles the
 * rewritten text.
 */
#include "core/fallback/ecma_regex.h"

namespace pellorin {
namespace {

// ECMAScript's WhiteSpace and LineTerminator code points, as a class body.
const QString& whiteSpaceBody() {
  static const QString kBody = QStringLiteral(
      "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}"
      "\\x{FEFF}");
  return kBody;
}

}  // namespace

QString ecmaToPcre(const QString& pattern) {
  QString out;
  out.reserve(pattern.size() + 16);
  bool inClass = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    // A backslash at the very end has no pair and is copied as a plain character.
    if (c == u'\\' && i + 1 < pattern.size()) {
      const QChar next = pattern.at(i + 1);
      ++i;
      if (next == u's') {
        out += inClass ? whiteSpaceBody() : u'[' + whiteSpaceBody() + u']';
      } else if (next == u'S' && !inClass) {
        out += QStringLiteral("[^") + whiteSpaceBody() + u']';
      } else {
        out += c;
        out += next;
      }
      continue;
    }
    if (!inClass && c == u'[') {
      inClass = true;
      out += c;
      // A "]" or "^]" right after the opening bracket is literal in PCRE.
      if (i + 1 < pattern.size() && pattern.at(i + 1) == u'^') out += pattern.at(++i);
      if (i + 1 < pattern.size() && pattern.at(i + 1) == u']') out += pattern.at(++i);
      continue;
    }
    if (inClass && c == u']') inClass = false;
    out += c;
  }
  return out;
}

QRegularExpression compileEcma(const QString& pattern, bool caseInsensitive) {
  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
  if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
  QRegularExpression re(ecmaToPcre(pattern), options);
  // An invalid pattern comes back unoptimized for the caller's isValid() check.
  if (re.isValid()) re.optimize();
  return re;
}

}  // namespace pellorin
