/*
 * Turns a PCRE2 compile error code and its UTF-8 byte offset into a sentence for the rule editor.
 * patternErrorInWords switches on the code. Most cases add a position counted from 1 through at(),
 * which converts the offset with characterAt. The duplicate-name case asks namedGroups which name
 * repeats. Codes without a case of their own quote PCRE2's message from pcre2Text.
 */
#include "core/settings/pattern_error_words.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

#include "pellorin_common/user_pattern_search.h"

namespace pellorin {
namespace {

// pcre2_get_error_message returns the message length, or a negative value when it cannot give the
// text; in that case only the code number is shown.
QString pcre2Text(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  if (n < 0) return QStringLiteral("error %1").arg(code);
  return QString::fromUtf8(reinterpret_cast<const char*>(buf), n);
}

// Characters (not bytes) before `offset` in the UTF-8 form of `pattern`.
qsizetype characterAt(const QString& pattern, std::size_t offset) {
  const QByteArray utf8 = pattern.toUtf8();
  // PCRE2 may report an offset at the pattern's end, so clamping to the byte count keeps the loop
  // inside the array.
  const auto end = std::min<qsizetype>(static_cast<qsizetype>(offset), utf8.size());
  qsizetype characters = 0;
  // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character. For "é(", bytes
  // C3 A9 28, and offset 2, only C3 counts, so the result is one character.
  for (qsizetype i = 0; i < end; ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++characters;
  return characters;
}

// Only for mistakes at one place: where a parenthesis or bracket is
// missing, PCRE2 points at the end of the pattern, which says nothing.
QString at(const QString& pattern, std::size_t offset) {
  // Counted from 1, so the "é(" example above reads "at character 2".
  return QStringLiteral(" (at character %1)").arg(characterAt(pattern, offset) + 1);
}

}  // namespace

QStringList namedGroups(const QString& pattern) {
  // The name must begin with a letter or _, so look-behinds such as (?<= and (?<! are not taken
  // for groups. The angle forms fill capture 1 and the quoted form fills capture 2.
  static const QRegularExpression group(QStringLiteral(R"(\(\?(?:P?<([A-Za-z_]\w*)>|'([A-Za-z_]\w*)'))"));
  QStringList names;
  for (auto it = group.globalMatch(pattern); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    names << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
  }
  return names;
}

QString patternErrorInWords(int code, std::size_t offset, const QString& pattern) {
  switch (code) {
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
      return QStringLiteral("A parenthesis is not closed: add the missing \")\".");
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
      return QStringLiteral("A \")\" closes a parenthesis that was never opened") + at(pattern, offset) +
             QStringLiteral(". Write \\) for the character itself.");
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
      return QStringLiteral("A character class is not closed: add the missing \"]\".");
    case PCRE2_ERROR_END_BACKSLASH:
      return QStringLiteral("The pattern ends with a lone backslash. Write \\\\ for the character itself.");
    case PCRE2_ERROR_QUANTIFIER_INVALID:
      return QStringLiteral("A repeat sign (*, + or ?) has nothing before it to repeat") + at(pattern, offset) +
             QStringLiteral(". Write \\*, \\+ or \\? for the character itself.");
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
      return QStringLiteral("In a count such as {4,6} the smaller number comes first") + at(pattern, offset) +
             QLatin1Char('.');
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
      return QStringLiteral("A count in braces is too large") + at(pattern, offset) + QLatin1Char('.');
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
      return QStringLiteral("A range in square brackets runs backwards, such as [z-a]") + at(pattern, offset) +
             QStringLiteral(". Put the smaller character first.");
    case PCRE2_ERROR_UNSUPPORTED_ESCAPE_SEQUENCE:
      return QStringLiteral("Escapes such as \\u, \\U, \\L and \\N{name} are not supported. Write a character by its "
                            "code as \\x{263A}.");
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
      return QStringLiteral("A backslash is followed by a letter that means nothing here") + at(pattern, offset) +
             QStringLiteral(". Remove the backslash, or write \\\\ for the character itself.");
    // PCRE2's error does not say which name repeats, so the names are listed in order and the
    // first one that appears again later is quoted. For (?<a>x)|(?<b>y)|(?<a>z) that is "a". If
    // the listed forms show no repeat, the sentence gives no name.
    case PCRE2_ERROR_DUPLICATE_SUBPATTERN_NAME: {
      const QStringList names = namedGroups(pattern);
      for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.indexOf(names.at(i), i + 1) > 0) {
          return QStringLiteral("Two groups are both named \"%1\". Give each group its own name.").arg(names.at(i));
        }
      }
      return QStringLiteral("Two groups have the same name. Give each group its own name.");
    }
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
      return QStringLiteral("The pattern refers to a group it does not have") + at(pattern, offset) + QLatin1Char('.');
    case PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH:
    case PCRE2_ERROR_LOOKBEHIND_TOO_COMPLICATED:
    case PCRE2_ERROR_LOOKBEHIND_TOO_LONG:
      return QStringLiteral("A look-behind (?<=...) must match a fixed number of characters") + at(pattern, offset) +
             QLatin1Char('.');
    case PCRE2_ERROR_MISSING_NAME_TERMINATOR:
    case PCRE2_ERROR_SUBPATTERN_NAME_EXPECTED:
    case PCRE2_ERROR_INVALID_SUBPATTERN_NAME:
      return QStringLiteral("A group name is incomplete: write it as (?<name>...) with letters, digits or _") +
             at(pattern, offset) + QLatin1Char('.');
    case PCRE2_ERROR_INVALID_AFTER_PARENS_QUERY:
      return QStringLiteral("\"(?\" is followed by something that is not a known group kind") + at(pattern, offset) +
             QStringLiteral(". Write \\( for a parenthesis itself.");
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED:
    case PCRE2_ERROR_PATTERN_STRING_TOO_LONG:
      return QStringLiteral("The pattern is too large or too deeply nested. Make it simpler.");
    // Any other code keeps PCRE2's own wording after the position, so the user can still look it
    // up.
    default:
      return QStringLiteral("This is not a pattern Pellorin can use") + at(pattern, offset) +
             QStringLiteral(": ") + pcre2Text(code) + QLatin1Char('.');
  }
}

}  // namespace pellorin
