/*
 * Builds the fallback's detector table once. Each pattern category of the shared table except NAME
 * and CUSTOM is paired with the kRules entry of the same code, and its scan pattern, an anchored
 * copy and each alternation branch are compiled. The Detector entries point into the same static
 * Compiled value, which both detectors() and emailRegex() read.
 */
#include "core/fallback/stub_detectors.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fallback/ecma_regex.h"
#include "core/fallback/stub_validators.h"
#include "pellorin_common/pii_categories.h"

namespace pellorin::stub {
namespace {

// The fallback's own rules per category; codes, run order, mask bits and
// patterns come from the shared category table.
struct Rule {
  std::string_view code;
  RedactMode mode;
  bool (*test)(QStringView);
  char16_t partialMaskChar;
  bool retryShorterPrefixes;
};

using M = RedactMode;

// Entries are looked up by code, so their order here does not matter; run order comes from the
// shared table. Only IBAN retries shorter prefixes, and only CARD, FIN_ACCOUNT and SSN carry a
// partial-mask character.
constexpr std::array<Rule, 27> kRules = {{
    {"SECRET", M::plain, nullptr, 0, false},
    {"EMAIL", M::plain, nullptr, 0, false},
    {"IBAN", M::checked, iban, 0, true},
    {"IPV6", M::checked, ipv6Plausible, 0, false},
    {"IP", M::plain, nullptr, 0, false},
    {"CARD", M::checked, luhn, u'*', false},
    {"IL_NATIONAL_ID", M::checked, israeliId, 0, false},
    {"UK_NINO", M::plain, nullptr, 0, false},
    {"NHS_NUMBER", M::checked, nhsNumber, 0, false},
    {"CA_SIN", M::checked, canadianSin, 0, false},
    {"JP_MY_NUMBER", M::checked, myNumber, 0, false},
    {"DE_STEUER_ID", M::checked, steuerId, 0, false},
    {"FR_NIR", M::checked, nir, 0, false},
    {"IT_CODICE_FISCALE", M::checked, codiceFiscale, 0, false},
    {"ES_DNI", M::checked, dniNie, 0, false},
    {"AU_TFN", M::checked, tfn, 0, false},
    {"NL_BSN", M::checked, bsn, 0, false},
    {"KR_RRN", M::checked, rrnDate, 0, false},
    {"MRN", M::labelled, hasDigit, 0, false},
    {"DOCKET", M::labelled, nullptr, 0, false},
    {"FIN_ACCOUNT", M::labelled, nullptr, u'*', false},
    {"NPI", M::checked, npi, 0, false},
    {"DEA", M::checked, dea, 0, false},
    {"NDC", M::plain, nullptr, 0, false},
    {"ICD10", M::plain, nullptr, 0, false},
    {"PHONE", M::plain, nullptr, 0, false},
    {"SSN", M::plain, nullptr, u'X', false},
}};

// Linear search; returns null for an unknown code, which the table builder asserts against.
const Rule* ruleOf(std::string_view code) {
  for (const Rule& r : kRules)
    if (r.code == code) return &r;
  return nullptr;
}

QString textOf(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Compiled {
  std::vector<QRegularExpression> regexes;
  std::vector<QRegularExpression> anchored;
  std::vector<std::vector<QRegularExpression>> branches;
  std::vector<Detector> detectors;
  std::size_t email = 0;
};

const Compiled& compiled() {
  // A function-local static is initialised once, on the first call, even when several threads
  // reach it at the same time.
  static const Compiled kCompiled = [] {
    // The pattern categories, in run order: every row but NAME (no
    // pattern; the fallback has no name recognition) and CUSTOM (the
    // user's rules, run by the sanitizer itself).
    std::vector<std::pair<const common::PiiCategory*, const Rule*>> rows;
    for (const common::PiiCategory& c : common::kPiiCategories) {
      if (c.code == "NAME" || c.code == "CUSTOM") continue;
      const Rule* rule = ruleOf(c.code);
      Q_ASSERT_X(rule != nullptr, "fallback detectors", "every pattern category has a rule");
      rows.emplace_back(&c, rule);
    }
    Compiled c;
    c.regexes.reserve(rows.size());
    c.anchored.reserve(rows.size());
    c.branches.reserve(rows.size());
    for (const auto& [category, rule] : rows) {
      const QString pattern = textOf(common::scan_pattern(*category));
      c.regexes.push_back(compileEcma(pattern));
      // The anchored copy lets a caller test whether a whole candidate, such as a shortened IBAN,
      // matches the pattern.
      c.anchored.push_back(compileEcma(QRegularExpression::anchoredPattern(pattern)));
      Q_ASSERT_X(c.regexes.back().isValid(), category->code.data(), "fallback pattern compiles");
      auto& branches = c.branches.emplace_back();
      for (std::size_t b = 0; b < category->branches.size(); ++b)
        branches.push_back(compileEcma(textOf(category->branch_flags) + textOf(common::scan_branch(*category, b))));
      if (category->code == "EMAIL") c.email = c.regexes.size() - 1;
    }
    // Addresses are taken only after the vectors have stopped growing, so no later push_back moves
    // the elements they point at.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& [category, rule] = rows[i];
      c.detectors.push_back({category->code.data(), category->mask_bits, rule->mode, rule->test,
                             rule->partialMaskChar, rule->retryShorterPrefixes, &c.regexes[i], &c.anchored[i],
                             c.branches[i]});
    }
    // Returning moves or elides c; a moved std::vector keeps its heap buffer, so the pointers and
    // spans stored in detectors still point into kCompiled.
    return c;
  }();
  return kCompiled;
}

}  // namespace

std::span<const Detector> detectors() { return compiled().detectors; }

const QRegularExpression& emailRegex() { return compiled().regexes[compiled().email]; }

}  // namespace pellorin::stub
