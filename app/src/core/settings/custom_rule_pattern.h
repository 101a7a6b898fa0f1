// The custom-rule editor's pattern check and live tester.
//
// Both compile the pattern exactly as the engine will run it: the trimmed
// text (what the editor saves and what SanitizeConfig::customPiiRegex joins),
// PCRE2 in UTF + UCP mode, searched under the engine's match, depth and heap
// limits. So a rule the editor accepts is one the engine accepts, and a
// pattern that the engine would stop on a search limit is reported here
// instead of failing every later sanitize.
//
// Stateless and thread-safe: every call compiles its own pattern and match
// context, so the tester may run on a worker thread.
#pragma once

#include <QString>

#include <optional>

#include "shared/models/sanitize_config.h"

namespace pellorin {

struct CustomPatternCheck {
  bool valid = false;
  QString message;  // empty when valid

  bool operator==(const CustomPatternCheck&) const = default;
};

// Empty after trimming: "Pattern cannot be empty". Otherwise the trimmed
// pattern must compile alone and as "(pattern)", the form it takes once
// joined with other rules; the message is PCRE2's, with the offset.
[[nodiscard]] CustomPatternCheck checkCustomRulePattern(const QString& pattern);

struct CustomRulePreview {
  int matches = 0;
  QString redacted;    // the sample with the n-th match replaced by "[CUSTOM_n]"
  QString limitError;  // not empty: a search limit was hit; matches 0, sample unchanged

  bool operator==(const CustomRulePreview&) const = default;
};

// Non-overlapping matches left to right, empty matches handled as the
// engine does. An empty or invalid pattern gives 0 and the sample as is.
[[nodiscard]] CustomRulePreview previewCustomRule(const QString& pattern, const QString& sample);

// The error PCRE2 gives for the configuration's joined custom pattern, or
// nullopt when it compiles (or there is none). Catches rules that compile
// one by one but not together, such as two groups with one name.
[[nodiscard]] std::optional<QString> joinedCustomPatternError(const SanitizeConfig& config);

// What every place that saves a rule or switches rules on says when `next`
// would not compile once joined, so the engine would refuse every run:
// "Rule "<name>" clashes with another rule: <error>". None when it
// compiles. Names `ruleName`; without one, the first enabled rule at which
// the join stops compiling (switching all rules on at once).
[[nodiscard]] std::optional<QString> customRuleClashMessage(const SanitizeConfig& next, const QString& ruleName = {});

}  // namespace pellorin
