/*
 * Tests SanitizeConfig: how customPiiRegex joins the user's rules, default values with equality
 * and hashing, copyWith, and a diagnostic string that must not reveal allowlist entries.
 */
#include <gtest/gtest.h>

#include "shared/models/sanitize_config.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Makes a rule with fixed id '1' and name 'r', so only the pattern and the enabled switch vary
// between cases.
CustomPiiRule rule(const char* pattern, bool enabled = true) {
  return {QStringLiteral("1"), QStringLiteral("r"), QString::fromUtf8(pattern), enabled};
}

struct RegexCase {
  const char* name;
  bool useCustomPii;
  QList<CustomPiiRule> rules;
  std::optional<QString> expected;
};

// A lone rule is trimmed and returned without grouping. With two or more, each remaining pattern
// is wrapped in parentheses before joining with '|', so 'c|d' stays one alternative. When no
// pattern remains, or useCustomPii is off, the result is nullopt.
TEST(SanitizeConfigTest, CustomPiiRegexJoinsTheEnabledNonBlankPatterns) {
  const RegexCase cases[] = {
      {"no rules", true, {}, std::nullopt},
      {"one rule stands bare and trimmed", true, {rule("  PRJ-\\d+ \t")}, QStringLiteral("PRJ-\\d+")},
      {"blank second rule is skipped", true, {rule("a+"), rule("   "), rule("c|d")}, QStringLiteral("(a+)|(c|d)")},
      {"disabled rules are skipped", true, {rule("a"), rule("b", false)}, QStringLiteral("a")},
      {"only disabled rules", true, {rule("a", false)}, std::nullopt},
      {"switch off wins over rules", false, {rule("a"), rule("b")}, std::nullopt},
  };
  for (const RegexCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SanitizeConfig config = SanitizeConfig{}.copyWith({.useCustomPii = c.useCustomPii, .customRules = c.rules});
    EXPECT_EQ(config.customPiiRegex(), c.expected);
  }
}

TEST(SanitizeConfigTest, DefaultsAndCopyWith) {
  const SanitizeConfig d;
  EXPECT_EQ(d, SanitizeConfig{});
  EXPECT_EQ(qHash(d), qHash(SanitizeConfig{}));
  EXPECT_EQ(d.piiMask, 0x1FFEFEFFu);
  EXPECT_EQ(d.customPiiRegex(), std::nullopt);

  // Designated initializers must follow the declaration order of copyWith's argument fields, which
  // is why wrapXml comes before chunkBudget here.
  const SanitizeConfig changed = d.copyWith({.wrapXml = true, .chunkBudget = 100});
  EXPECT_TRUE(changed.wrapXml);
  EXPECT_EQ(changed.chunkBudget, 100);
  EXPECT_NE(changed, d);
  // Fields not named keep their value; a copy with nothing named is equal.
  EXPECT_EQ(changed.copyWith({}), changed);
  EXPECT_EQ(changed.copyWith({.wrapXml = false, .chunkBudget = kDefaultChunkBudget}), d);
  EXPECT_NE(d.copyWith({.allowlist = QStringList{QStringLiteral("a")}}), d) << "lists take part in equality";
}

// toString reports the combined regex but only the number of allowlist entries, so a listed name
// such as 'Jane Roe' never appears in the output.
TEST(SanitizeConfigTest, DiagnosticFormNamesFieldsButNotAllowlistValues) {
  const SanitizeConfig c = SanitizeConfig{}.copyWith(
      {.customRules = QList<CustomPiiRule>{rule("PRJ-\\d+")}, .allowlist = QStringList{QStringLiteral("Jane Roe")}});
  const QString text = c.toString();
  EXPECT_TRUE(text.contains(QStringLiteral("customPiiRegex: PRJ-\\d+")));
  EXPECT_TRUE(text.contains(QStringLiteral("allowlist: 1 entries")));
  EXPECT_FALSE(text.contains(QStringLiteral("Jane")));
  EXPECT_EQ(rule("x").toString(), QStringLiteral("CustomPiiRule(id: 1, name: r, pattern: x, enabled: true)"));
}

}  // namespace
}  // namespace pellorin
