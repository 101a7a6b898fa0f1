// The custom-rule editor's pattern check and live tester.
//
// Both compile the pattern exactly as the engine will run it: the trimmed
// text (what the editor saves and what SanitizeConfig::customPiiRegex joins),
// PCRE2 in UTF + UCP mode, searched under the engine's limits (one header
// holds them for both: pellorin_common/user_pattern_search.h), the budget
// for a whole search included. So a rule the editor accepts is one the
// engine accepts, and a pattern that the engine would stop on a search
// limit is reported here, within about a second, instead of failing every
// later sanitize.
//
// Stateless and thread-safe: every call compiles its own pattern and match
// context, so the tester may run on a worker thread.
#pragma once

#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <utility>

#include "shared/models/sanitize_config.h"

namespace pellorin {

struct CustomPatternCheck {
  bool valid = false;
  QString message;  // empty when valid

  bool operator==(const CustomPatternCheck&) const = default;
};

// Empty after trimming: "Pattern cannot be empty". Otherwise the trimmed
// pattern must compile alone, as "(pattern)", the form it takes once joined
// with other rules, and joined with each enabled rule of `otherRules` (the
// rules it will be saved beside, without the one being edited), as every
// sanitize call joins them. The message is in plain words
// (patternErrorInWords) and names the rule it clashes with.
[[nodiscard]] CustomPatternCheck checkCustomRulePattern(const QString& pattern,
                                                        const QList<CustomPiiRule>& otherRules = {});

struct CustomRulePreview {
  int matches = 0;
  QString redacted;    // the sample with the n-th match replaced by "[CUSTOM_n]"
  QString limitError;  // not empty: a search limit was hit; matches 0, sample unchanged

  bool operator==(const CustomRulePreview&) const = default;
};

// Non-overlapping matches left to right, empty matches handled as the
// engine does. An empty or invalid pattern gives 0 and the sample as is.
[[nodiscard]] CustomRulePreview previewCustomRule(const QString& pattern, const QString& sample);

struct CustomRuleMatches {
  QList<std::pair<qsizetype, qsizetype>> spans;  // [start, end) in UTF-16 units of the subject
  QString limitError;  // not empty: the search stopped at a limit; spans holds what came before
};

// The matches of `pcrePattern` (compiled as given: PCRE2 in UTF mode, with
// Unicode properties when `unicodeProperties`) in `subject`, left to right,
// without overlap, empty matches handled as the engine does, under the
// engine's limits with one budget for the whole walk. The rule tester and
// the fallback's custom rule both search this way. Error: PCRE2's compile
// message with the offset.
[[nodiscard]] std::expected<CustomRuleMatches, QString> findCustomRuleMatches(const QString& pcrePattern,
                                                                              const QString& subject,
                                                                              bool unicodeProperties);

// The error PCRE2 gives for the configuration's joined custom pattern, or
// nullopt when it compiles (or there is none). Catches rules that compile
// one by one but not together, such as two groups with one name.
[[nodiscard]] std::optional<QString> joinedCustomPatternError(const SanitizeConfig& config);

// What every place that saves a rule or switches rules on says when `next`
// would not compile once joined, so the engine would refuse every run:
// "Rule "<name>" clashes with another rule: <error in plain words>". None when it
// compiles. Names `ruleName`; without one, the first enabled rule at which
// the join stops compiling (switching all rules on at once).
[[nodiscard]] std::optional<QString> customRuleClashMessage(const SanitizeConfig& next, const QString& ruleName = {});

}  // namespace pellorin
