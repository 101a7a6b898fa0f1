#include <gtest/gtest.h>

#include "core/fallback/ecma_regex.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

struct EcmaCase {
  const char* pattern;
  const char16_t* subject;
  bool matches;
};

// The ECMAScript meanings the fallback's patterns assume.
TEST(EcmaRegexTest, ClassesHaveTheirEcmaScriptMeanings) {
  const EcmaCase cases[] = {
      {"^\\s$", u"\u00A0", true},        // no-break space is white space
      {"^\\s$", u"\u2028", true},        // line separator
      {"^\\s$", u"\u3000", true},        // ideographic space
      {"^\\s$", u"\uFEFF", true},
      {"^\\s$", u"\u200B", false},       // zero-width space is not
      {"^[-\\s]$", u"\u2009", true},     // inside brackets too
      {"^[^\\s]$", u"\u00A0", false},
      {"^\\S$", u"\u00A0", false},
      {"^\\S$", u"a", true},
      {"^\\d$", u"\u0663", false},       // Arabic-Indic digit: \d is ASCII
      {"^\\w$", u"\u00E9", false},       // é is not a word character
      {"\\bcafé\\b", u"café", false},    // \b sees é as a non-word character
      {"^\\\\s$", u"\\s", true},         // an escaped backslash stays literal
      {"^[]a]$", u"]", true},
  };
  for (const EcmaCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    const QRegularExpression re = compileEcma(QString::fromUtf8(c.pattern));
    ASSERT_TRUE(re.isValid()) << re.errorString().toStdString();
    EXPECT_EQ(re.match(QStringView(c.subject).toString()).hasMatch(), c.matches);
  }
}

}  // namespace
}  // namespace pellorin
