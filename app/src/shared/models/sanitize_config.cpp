/*
 * Implements SanitizeConfig's value operations: copyWith builds a changed copy, customPiiRegex
 * folds the custom rules into the single pattern the engine takes, toString renders a diagnostic
 * line that also shows that pattern, and qHash mixes every field operator== compares, so equal
 * configs hash alike. None of them modifies the config it is called on.
 */
#include "shared/models/sanitize_config.h"

#include <QHashFunctions>

namespace pellorin {

// Starts from a full copy, so each field whose optional is empty keeps its value: {.pseudonymize =
// true} changes only pseudonymize. An engaged optional always wins, even when it holds the current
// value.
SanitizeConfig SanitizeConfig::copyWith(const Changes& c) const {
  SanitizeConfig r = *this;
  if (c.stripHeadersFooters) r.stripHeadersFooters = *c.stripHeadersFooters;
  if (c.scrubPii) r.scrubPii = *c.scrubPii;
  if (c.normalizeLayout) r.normalizeLayout = *c.normalizeLayout;
  if (c.wrapXml) r.wrapXml = *c.wrapXml;
  if (c.tokenizer) r.tokenizer = *c.tokenizer;
  if (c.useCustomPii) r.useCustomPii = *c.useCustomPii;
  if (c.customRules) r.customRules = *c.customRules;
  if (c.autoChunk) r.autoChunk = *c.autoChunk;
  if (c.chunkBudget) r.chunkBudget = *c.chunkBudget;
  if (c.pseudonymize) r.pseudonymize = *c.pseudonymize;
  if (c.allowlist) r.allowlist = *c.allowlist;
  if (c.deepScan) r.deepScan = *c.deepScan;
  if (c.piiMask) r.piiMask = *c.piiMask;
  return r;
}

std::optional<QString> SanitizeConfig::customPiiRegex() const {
  if (!useCustomPii) return std::nullopt;
  QStringList patterns;
  for (const CustomPiiRule& rule : customRules) {
    if (!rule.enabled) continue;
    const QString p = rule.pattern.trimmed();
    if (!p.isEmpty()) patterns.append(p);
  }
  // Disabled rules and blank patterns drop out; when none remain the result is the same as with
  // useCustomPii off.
  if (patterns.isEmpty()) return std::nullopt;
  if (patterns.size() == 1) return patterns.front();
  // Each pattern is wrapped in its own group before joining: rules "a+" and " b " give "(a+)|(b)",
  // while a lone rule comes back without a group.
  QString joined;
  for (qsizetype i = 0; i < patterns.size(); ++i) {
    if (i > 0) joined += u'|';
    joined += u'(' + patterns[i] + u')';
  }
  return joined;
}

namespace {
QString yesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString SanitizeConfig::toString() const {
  QStringList rules;
  for (const CustomPiiRule& r : customRules) rules.append(r.toString());
  const std::optional<QString> regex = customPiiRegex();
  return QStringLiteral(
             "SanitizeConfig(stripHeadersFooters: %1, scrubPii: %2, normalizeLayout: %3, wrapXml: %4, "
             "tokenizer: %5, useCustomPii: %6, customRules: [%7], autoChunk: %8, chunkBudget: %9, ")
             .arg(yesNo(stripHeadersFooters), yesNo(scrubPii), yesNo(normalizeLayout), yesNo(wrapXml),
                  pellorin::toString(tokenizer), yesNo(useCustomPii), rules.join(QStringLiteral(", ")),
                  yesNo(autoChunk), QString::number(chunkBudget)) +
         QStringLiteral("pseudonymize: %1, allowlist: %2 entries, deepScan: %3, piiMask: %4, customPiiRegex: %5)")
             .arg(yesNo(pseudonymize), QString::number(allowlist.size()), yesNo(deepScan), QString::number(piiMask),
                  regex ? *regex : QStringLiteral("null"));
}

// Each stage's result seeds the next, so both the list contents and their order change the hash;
// the enum is passed as int.
std::size_t qHash(const SanitizeConfig& c, std::size_t seed) noexcept {
  std::size_t h = qHashMulti(seed, c.stripHeadersFooters, c.scrubPii, c.normalizeLayout, c.wrapXml,
                             static_cast<int>(c.tokenizer), c.useCustomPii, c.autoChunk, c.chunkBudget,
                             c.pseudonymize, c.deepScan, c.piiMask);
  h = qHashRange(c.customRules.begin(), c.customRules.end(), h);
  return qHashRange(c.allowlist.begin(), c.allowlist.end(), h);
}

}  // namespace pellorin
