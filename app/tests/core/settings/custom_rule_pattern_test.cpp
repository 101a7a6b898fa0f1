/*
 * Tests checking and previewing custom PII rule patterns as the redaction engine runs them.
 * checkCustomRulePattern trims the pattern, tries it alone and joined with the other enabled
 * rules, and returns a validity flag with a message in plain words. previewCustomRule runs a
 * pattern over a sample, replaces each match with a numbered [CUSTOM_n] tag, and reports an engine
 * search limit in place of matches. joinedCustomPatternError and customRuleClashMessage judge the
 * enabled rules of a SanitizeConfig together.
 */
#include "core/settings/custom_rule_pattern.h"

#include <gtest/gtest.h>

namespace pellorin {
namespace {

// EMP-4821, PROJ-ALPHA and ID-9932 give the preview rows separate targets in one sentence.
const QString kSample = QStringLiteral("Contact employee EMP-4821 regarding PROJ-ALPHA or ID-9932.");

TEST(CustomRulePattern, ChecksTheTrimmedPatternAsTheEngineCompilesIt) {
  struct Row {
    const char* what;
    QString pattern;
    bool valid;
    const char* messageStart;  // "" when valid
  };
  const Row rows[] = {
      {"empty", QString(), false, "Pattern cannot be empty"},
      {"spaces only", QStringLiteral("   \t "), false, "Pattern cannot be empty"},
      {"template", QStringLiteral("EMP-\\d{4,6}"), true, ""},
      {"surrounding spaces are not part of it", QStringLiteral("  ID-\\d+  "), true, ""},
      {"one opening parenthesis", QStringLiteral("("), false, "A parenthesis is not closed"},
      {"fine in ECMAScript, refused by the engine", QStringLiteral("\\u0041"), false,
       "Escapes such as \\u, \\U, \\L and \\N{name} are not supported. Write a character by its code as "
       "\\x{263A}."},
      {"quote runs to the end alone only", QStringLiteral("\\Qa.b"), false, "Cannot be combined with other rules"},
      {"extended-mode comment eats the join", QStringLiteral("(?x)a#"), false,
       "Cannot be combined with other rules"},
      {"look-behind", QStringLiteral("(?<=ID-)\\d+"), true, ""},
  };
  for (const Row& row : rows) {
    const CustomPatternCheck check = checkCustomRulePattern(row.pattern);
    EXPECT_EQ(check.valid, row.valid) << row.what;
    if (row.valid) {
      EXPECT_TRUE(check.message.isEmpty()) << row.what;
    } else {
      // Only the start of each message is fixed, so the wording after it can change.
      EXPECT_TRUE(check.message.startsWith(QString::fromUtf8(row.messageStart)))
          << row.what << ": " << check.message.toStdString();
    }
  }
}

TEST(CustomRulePattern, PreviewNumbersEveryMatchFromTheLeft) {
  struct Row {
    QString pattern;
    QString sample;
    int matches;
    QString redacted;
  };
  // "[A-Z]+-" finds "EMP-", "PROJ-" and "ID-", tagged 1 to 3 from the left, and the text after
  // each dash stays.
  const Row rows[] = {
      {QStringLiteral("EMP-\\d{4,6}"), kSample, 1,
       QStringLiteral("Contact employee [CUSTOM_1] regarding PROJ-ALPHA or ID-9932.")},
      {QStringLiteral("ID-\\d+"), kSample, 1, QStringLiteral("Contact employee EMP-4821 regarding PROJ-ALPHA or [CUSTOM_1].")},
      {QStringLiteral("[A-Z]+-"), kSample, 3,
       QStringLiteral("Contact employee [CUSTOM_1]4821 regarding [CUSTOM_2]ALPHA or [CUSTOM_3]9932.")},
      {QStringLiteral("   "), kSample, 0, kSample},
      {QStringLiteral("("), kSample, 0, kSample},
      {QStringLiteral("  ID-\\d+ "), QStringLiteral("ID-1 ID-22"), 2, QStringLiteral("[CUSTOM_1] [CUSTOM_2]")},
      // Empty matches step over one whole character, as in the engine.
      {QStringLiteral("x*"), QStringLiteral("ab"), 3, QStringLiteral("[CUSTOM_1]a[CUSTOM_2]b[CUSTOM_3]")},
      // Byte offsets map back through multi-byte characters.
      {QStringLiteral("é+"), QStringLiteral("café éé ü"), 2, QStringLiteral("caf[CUSTOM_1] [CUSTOM_2] ü")},
      // Unicode-aware \d, as the engine runs it.
      {QStringLiteral("\\d+"), QStringLiteral("n° ٣٤ and 7"), 2, QStringLiteral("n° [CUSTOM_1] and [CUSTOM_2]")},
  };
  // A blank or broken pattern gives 0 matches and the sample unchanged. "x*" on "ab" matches empty
  // three times: before a, before b and at the end. "é+" takes the "é" of café, then "éé".
  for (const Row& row : rows) {
    const CustomRulePreview p = previewCustomRule(row.pattern, row.sample);
    EXPECT_EQ(p.matches, row.matches) << row.pattern.toStdString();
    EXPECT_EQ(p.redacted, row.redacted) << row.pattern.toStdString();
    // No ordinary pattern, the broken ones included, reports a limit.
    EXPECT_TRUE(p.limitError.isEmpty()) << row.pattern.toStdString();
  }
}

TEST(CustomRulePattern, ACatastrophicPatternStopsAtTheEngineLimits) {
  // One long run trips the limit of a single start position; twenty
  // kilobytes of short runs stay under it at every position and only the
  // budget of the whole search stops them.
  QString runs;
  while (runs.size() < 20'000) runs += QString(20, QLatin1Char('a')) + QLatin1Char('!');
  // Each run is twenty a's and a "!", 21 characters, so the loop stops after 953 runs at 20013
  // characters.
  for (const QString& sample : {QString(64, QLatin1Char('a')) + QLatin1Char('!'), runs}) {
    SCOPED_TRACE(sample.size());
    const CustomRulePreview p = previewCustomRule(QStringLiteral("(a+)+$"), sample);
    EXPECT_TRUE(p.limitError.startsWith(QStringLiteral("This pattern hit a search limit"))) << p.limitError.toStdString();
    EXPECT_EQ(p.matches, 0);
    // On a limit the preview reports no match and returns the sample as it was.
    EXPECT_EQ(p.redacted, sample);
  }
  // It compiles, so only the tester can tell.
  EXPECT_TRUE(checkCustomRulePattern(QStringLiteral("(a+)+$")).valid);
}

TEST(CustomRulePattern, JoinedRulesThatClashAreReported) {
  auto config = [](QList<CustomPiiRule> rules, bool on = true) {
    // Builds a config whose custom rules are switched on or off through copyWith with designated
    // fields.
    return SanitizeConfig{}.copyWith({.useCustomPii = on, .customRules = std::move(rules)});
  };
  const CustomPiiRule a{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("(?<code>A\\d)"), true};
  const CustomPiiRule b{QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("(?<code>B\\d)"), true};
  EXPECT_FALSE(joinedCustomPatternError(config({a})));
  // Both enabled rules name a group "code", so they clash once joined; dropping b from the join or
  // switching custom rules off removes the clash.
  EXPECT_TRUE(joinedCustomPatternError(config({a, b})));
  EXPECT_FALSE(joinedCustomPatternError(config({a, b.copyWith(false)})));
  EXPECT_FALSE(joinedCustomPatternError(config({a, b}, false)));
}


// A pattern is checked beside the rules it will be saved with, as every
// sanitize call joins them, and the editor says what is wrong in words.
TEST(CustomRulePattern, APatternIsCheckedJoinedWithTheOtherRules) {
  const CustomPiiRule ticket{QStringLiteral("1"), QStringLiteral("Ticket"), QStringLiteral("(?<id>TCK-\\d+)"), true};
  // Its false last field keeps it out of the join, as the switched-off row shows.
  const CustomPiiRule off{QStringLiteral("2"), QStringLiteral("Old"), QStringLiteral("(?<emp>X)"), false};
  // Broken on its own, to show that another rule's fault is not blamed on the pattern under check.
  const CustomPiiRule broken{QStringLiteral("3"), QStringLiteral("Broken"), QStringLiteral("(unclosed"), true};
  struct Row {
    const char* what;
    QString pattern;
    QList<CustomPiiRule> others;
    QString message;  // empty: valid
  };
  const Row rows[] = {
      {"same group name as an enabled rule", QStringLiteral("(?<id>EMP-\\d+)"), {ticket},
       QStringLiteral("This pattern clashes with the rule \"Ticket\": both name a group \"id\". Rules are joined "
                      "into one pattern, so change one of them.")},
      {"the same name spelt (?P<..>)", QStringLiteral("(?P<id>EMP-\\d+)"), {off, ticket},
       QStringLiteral("This pattern clashes with the rule \"Ticket\": both name a group \"id\". Rules are joined "
                      "into one pattern, so change one of them.")},
      {"another name", QStringLiteral("(?<emp>EMP-\\d+)"), {ticket}, QString()},
      {"a switched-off rule is not joined", QStringLiteral("(?<emp>EMP-\\d+)"), {off}, QString()},
      {"a rule broken on its own is not this pattern's fault", QStringLiteral("(?<emp>EMP-\\d+)"), {broken},
       QString()},
      {"alone: unclosed parenthesis", QStringLiteral("(?<emp>EMP-\\d+"), {ticket},
       QStringLiteral("A parenthesis is not closed: add the missing \")\".")},
      {"alone: unclosed bracket", QStringLiteral("[A-Z"), {}, QStringLiteral("A character class is not closed: add the missing \"]\".")},
      {"alone: nothing to repeat", QStringLiteral("ab|*c"), {},
       QStringLiteral("A repeat sign (*, + or ?) has nothing before it to repeat (at character 4). Write \\*, \\+ or "
                      "\\? for the character itself.")},
      {"alone: stray closing parenthesis", QStringLiteral("ab)"), {},
       QStringLiteral("A \")\" closes a parenthesis that was never opened (at character 3). Write \\) for the "
                      "character itself.")},
      {"alone: backwards range", QStringLiteral("[z-a]"), {},
       QStringLiteral("A range in square brackets runs backwards, such as [z-a] (at character 4). Put the smaller "
                      "character first.")},
      {"alone: two groups of one name", QStringLiteral("(?<a>x)(?<a>y)"), {},
       QStringLiteral("Two groups are both named \"a\". Give each group its own name.")},
      {"characters are counted, not bytes", QStringLiteral("é)"), {},
       QStringLiteral("A \")\" closes a parenthesis that was never opened (at character 2). Write \\) for the "
                      "character itself.")},
  };
  for (const Row& row : rows) {
    // "(?P<id>...)" clashes like "(?<id>...)", and the message names Ticket, the enabled rule, not
    // the switched-off one. A pattern's own error is reported even when other rules are given.
    const CustomPatternCheck check = checkCustomRulePattern(row.pattern, row.others);
    EXPECT_EQ(check.valid, row.message.isEmpty()) << row.what;
    // Positions count characters from 1: in "ab|*c" the "*" is character 4, in "[z-a]" the "a" is
    // character 4, and in "é)" the ")" is character 2, though it starts at byte 3 in UTF-8.
    EXPECT_EQ(check.message, row.message) << row.what;
    // No message speaks of an offset; positions are given only as characters.
    EXPECT_FALSE(check.message.contains(QStringLiteral("offset"))) << row.what;
  }
}

TEST(CustomRulePattern, SwitchingOnAClashingRuleIsExplainedInWords) {
  const SanitizeConfig next = SanitizeConfig{}.copyWith(
      {.useCustomPii = true,
       .customRules = QList<CustomPiiRule>{
           {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("(?<code>A\\d)"), true},
           {QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("(?<code>B\\d)"), true}}});
  // The message names the rule and then repeats the wording of a pattern's own
  // two-groups-of-one-name error.
  EXPECT_EQ(customRuleClashMessage(next, QStringLiteral("B")),
            QStringLiteral("Rule \"B\" clashes with another rule: Two groups are both named \"code\". Give each "
                           "group its own name."));
}

}  // namespace
}  // namespace pellorin
