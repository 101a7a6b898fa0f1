#include "core/fallback/stub_detectors.h"

#include <array>
#include <vector>

#include "core/fallback/ecma_regex.h"
#include "core/fallback/stub_validators.h"

namespace pellorin::stub {
namespace {

constexpr std::uint32_t bit(int n) { return 1u << n; }

struct Row {
  const char* code;
  std::uint32_t enableBits;
  RedactMode mode;
  bool (*test)(QStringView);
  char16_t partialMaskChar;
  bool caseInsensitive;
  bool retryShorterPrefixes;
  const char* pattern;  // ECMAScript; null for an alternation of `branches`
  std::span<const char* const> branches = {};
};

// "b1|b2|..." of an alternation's branches.
QString joinBranches(std::span<const char* const> branches) {
  QStringList parts;
  for (const char* b : branches) parts.append(QString::fromUtf8(b));
  return parts.join(u'|');
}

// The SECRET alternatives follow the key formats each vendor publishes.
constexpr const char* kSecret =
    R"(\b(?:AKIA|ASIA)[A-Z0-9]{16}\b)"
    R"(|\bgh[pousr]_[A-Za-z0-9]{36,255}\b)"
    R"(|\bgithub_pat_[A-Za-z0-9_]{22,82}\b)"
    R"(|\bsk-ant-[A-Za-z0-9_\-]{24,}\b)"
    R"(|\bsk-[A-Za-z0-9_\-]{20,}\b)"
    R"(|\b(?:sk-)?proj-[A-Za-z0-9_\-]{20,}\b)"
    R"(|\bAIza[A-Za-z0-9_\-]{35}\b)"
    R"(|\bxox[baprs]-[A-Za-z0-9\-]{10,}\b)"
    R"(|\b(?:sk|pk|rk)_(?:test|live)_[A-Za-z0-9]{20,}\b)"
    R"(|\bSG\.[A-Za-z0-9_\-]{10,}\.[A-Za-z0-9_\-]{10,}\b)"
    R"(|\beyJ[A-Za-z0-9_\-]{8,}\.eyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\b)";

constexpr const char* kEmail = R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})";

// IPV6 and PHONE are alternations; their branches are kept apart because
// a match is also tried against each branch alone (Detector::branches).
constexpr std::array<const char*, 7> kIpv6Branches = {
    R"(\b(?:[0-9a-fA-F]{1,4}:){7}[0-9a-fA-F]{1,4}\b)",
    R"(\b(?:[0-9a-fA-F]{1,4}:){1,5}(?::[0-9a-fA-F]{1,4}){1,2}\b)",
    R"(\b(?:[0-9a-fA-F]{1,4}:){1,4}(?::[0-9a-fA-F]{1,4}){1,3}\b)",
    R"(\b(?:[0-9a-fA-F]{1,4}:){1,3}(?::[0-9a-fA-F]{1,4}){1,4}\b)",
    R"(\b(?:[0-9a-fA-F]{1,4}:){1,2}(?::[0-9a-fA-F]{1,4}){1,5}\b)",
    R"(\b::(?:[0-9a-fA-F]{1,4}:?){1,7}\b)",
    R"(\b(?:[0-9a-fA-F]{1,4}:){1,7}:\b)",
};

constexpr std::array<const char*, 9> kPhoneBranches = {
    R"(\+\d{1,3}[\s.-]?\(?\d{1,4}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,4})",
    R"(\(\d{2,4}\)[\s.-]?\d{3,4}[\s.-]?\d{3,4})",
    R"(\b\d{2,4}[\s.-]\d{3,4}[\s.-]?\d{2,4}\b)",
    R"(\b0[1-9]\d{2,3}[\s.-]\d{6,8}\b)",
    R"(\b0[1-9](?:[\s.-]?\d{2}){4}\b)",
    R"(\+972[\s.-]?\d{1,2}[\s.-]?\d{3}[\s.-]?\d{4})",
    R"(\b0\d{1,2}[\s.-]\d{3}[\s.-]\d{4}\b)",
    R"(\+91[\s.-]?\d{5}[\s.-]?\d{5})",
    R"(\b[6-9]\d{4}[\s.-]\d{5}\b)",
};

using M = RedactMode;

const std::array<Row, 27> kRows = {{
    {"SECRET", bit(7), M::plain, nullptr, 0, false, false, kSecret},
    {"EMAIL", bit(0), M::plain, nullptr, 0, false, false, kEmail},
    {"IBAN", bit(6), M::checked, iban, 0, false, true, R"(\b[A-Z]{2}\d{2}(?:[ ]?[A-Z0-9]{2,4}){3,8}\b)"},
    {"IPV6", bit(4), M::checked, ipv6Plausible, 0, false, false, nullptr, kIpv6Branches},
    {"IP", bit(3), M::plain, nullptr, 0, false, false,
     R"(\b(?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\b)"},
    {"CARD", bit(2), M::checked, luhn, u'*', false, false, R"(\b(?:\d[ -]*?){13,19}\b)"},
    {"IL_NATIONAL_ID", bit(8) | bit(18), M::checked, israeliId, 0, false, false,
     R"(\b\d{3}[-\s]\d{3}[-\s]\d{3}\b|\b\d{9}\b)"},
    {"UK_NINO", bit(8) | bit(17), M::plain, nullptr, 0, false, false,
     R"(\b[A-CEGHJ-PR-TW-Z]{2}\s?\d{2}\s?\d{2}\s?\d{2}\s?[ABCD]\b)"},
    {"NHS_NUMBER", bit(19), M::checked, nhsNumber, 0, false, false, R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{4}\b)"},
    {"CA_SIN", bit(20), M::checked, canadianSin, 0, false, false, R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{3}\b)"},
    {"JP_MY_NUMBER", bit(25), M::checked, myNumber, 0, false, false, R"(\b\d{4}[-\s]?\d{4}[-\s]?\d{4}\b)"},
    {"DE_STEUER_ID", bit(21), M::checked, steuerId, 0, false, false, R"(\b\d{11}\b)"},
    {"FR_NIR", bit(22), M::checked, nir, 0, false, false, R"(\b[12](?:[-\s]?\d){14}\b)"},
    {"IT_CODICE_FISCALE", bit(23), M::checked, codiceFiscale, 0, false, false,
     R"(\b[A-Z]{6}\d{2}[A-Z]\d{2}[A-Z]\d{3}[A-Z]\b)"},
    {"ES_DNI", bit(24), M::checked, dniNie, 0, false, false, R"(\b(?:\d{8}|[XYZ]\d{7})[A-Z]\b)"},
    {"AU_TFN", bit(26), M::checked, tfn, 0, false, false, R"(\b\d{8,9}\b)"},
    {"NL_BSN", bit(27), M::checked, bsn, 0, false, false, R"(\b\d{9}\b)"},
    {"KR_RRN", bit(28), M::checked, rrnDate, 0, false, false, R"(\b\d{6}[-\s]?[1-4]\d{6}\b)"},
    {"MRN", bit(13), M::labelled, hasDigit, 0, true, false,
     R"(\b(?:mrn|med(?:ical)?\s*rec(?:ords?)?\b|chart\s*no\.?|patient\s*id)[\s:#]*(?:no\.?|number|#)?[\s:#]*([A-Za-z0-9-]{6,12})\b)"},
    {"DOCKET", bit(14), M::labelled, nullptr, 0, true, false,
     R"((?:\b(?:case|docket|cause)[\s.]*(?:no\.?|number|#)?[\s:#]*)?(\d{1,2}:\d{2}-[a-z]{2,4}-\d{3,6}(?:-[A-Za-z0-9]{2,8})*|\b\d{2,4}-[a-z]{2,4}-\d{3,6})\b)"},
    {"FIN_ACCOUNT", bit(15), M::labelled, nullptr, u'*', true, false,
     R"(\b(?:account|acct)[\s.]*(?:no\.?|number|#)?[\s:#]*((?:\d[ -]?){7,16}\d)\b)"},
    {"NPI", bit(9), M::checked, npi, 0, false, false, R"(\b\d{10}\b)"},
    {"DEA", bit(10), M::checked, dea, 0, false, false, R"(\b[A-Z]{2}\d{7}\b)"},
    {"NDC", bit(11), M::plain, nullptr, 0, false, false, R"(\b\d{4,5}-\d{3,4}-\d{1,2}\b)"},
    {"ICD10", bit(12), M::plain, nullptr, 0, false, false, R"(\b[A-TV-Z][0-9][0-9](?:\.[0-9A-Z]{1,4})?\b)"},
    {"PHONE", bit(1), M::plain, nullptr, 0, false, false, nullptr, kPhoneBranches},
    {"SSN", bit(5), M::plain, nullptr, u'X', false, false, R"(\b\d{3}-\d{2}-\d{4}\b)"},
}};

struct Compiled {
  std::vector<QRegularExpression> regexes;
  std::vector<QRegularExpression> anchored;
  std::vector<std::vector<QRegularExpression>> branches;
  std::vector<Detector> detectors;
};

const Compiled& compiled() {
  static const Compiled kCompiled = [] {
    Compiled c;
    c.regexes.reserve(kRows.size());
    c.anchored.reserve(kRows.size());
    c.branches.reserve(kRows.size());
    for (const Row& s : kRows) {
      const QString pattern = s.pattern ? QString::fromUtf8(s.pattern) : joinBranches(s.branches);
      c.regexes.push_back(compileEcma(pattern, s.caseInsensitive));
      c.anchored.push_back(compileEcma(QRegularExpression::anchoredPattern(pattern), s.caseInsensitive));
      Q_ASSERT_X(c.regexes.back().isValid(), s.code, "fallback pattern compiles");
      auto& branches = c.branches.emplace_back();
      for (const char* b : s.branches) branches.push_back(compileEcma(QString::fromUtf8(b), s.caseInsensitive));
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      const Row& s = kRows[i];
      c.detectors.push_back({s.code, s.enableBits, s.mode, s.test, s.partialMaskChar, s.retryShorterPrefixes,
                             &c.regexes[i], &c.anchored[i], c.branches[i]});
    }
    return c;
  }();
  return kCompiled;
}

}  // namespace

std::span<const Detector> detectors() { return compiled().detectors; }

const QRegularExpression& emailRegex() { return compiled().regexes[1]; }

}  // namespace pellorin::stub
