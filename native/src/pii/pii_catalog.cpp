#include "pii/pii_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace pellorin {
namespace {

// Patterns as stored. Verbose ones ((?x)) carry comments; PCRE2's extended
// mode skips white space and "#" comments the same way.
constexpr std::string_view kSecret = R"((?x)
    \b(?:AKIA|ASIA)[A-Z0-9]{16}\b                                  # cloud access key id
  | \bgh[pousr]_[A-Za-z0-9]{36,255}\b                              # code-hosting access token
  | \bgithub_pat_[A-Za-z0-9_]{22,82}\b                             # code-hosting fine-grained token
  | \bsk-ant-[A-Za-z0-9_\-]{24,}\b                                 # AI-service key of one provider
  | \bsk-[A-Za-z0-9_\-]{20,}\b                                     # generic secret key
  | \b(?:sk-)?proj-[A-Za-z0-9_\-]{20,}\b                           # AI-service project key
  | \bAIza[A-Za-z0-9_\-]{35}\b                                     # cloud API key
  | \bxox[baprs]-[A-Za-z0-9\-]{10,}\b                              # team-chat token
  | \b(?:sk|pk|rk)_(?:test|live)_[A-Za-z0-9]{20,}\b                # payment-service key
  | \bSG\.[A-Za-z0-9_\-]{10,}\.[A-Za-z0-9_\-]{10,}\b               # e-mail-service key
  | \beyJ[A-Za-z0-9_\-]{8,}\.eyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\b  # JSON Web Token
)";

constexpr std::string_view kEmail = R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})";

constexpr std::string_view kIban = R"(\b[A-Z]{2}\d{2}(?:[ ]?[A-Z0-9]{2,4}){3,8}\b)";

constexpr std::string_view kIpv6 = R"((?xi)
    \b(?:[0-9a-f]{1,4}:){7}[0-9a-f]{1,4}\b
  | \b(?:[0-9a-f]{1,4}:){1,5}(?::[0-9a-f]{1,4}){1,2}\b
  | \b(?:[0-9a-f]{1,4}:){1,4}(?::[0-9a-f]{1,4}){1,3}\b
  | \b(?:[0-9a-f]{1,4}:){1,3}(?::[0-9a-f]{1,4}){1,4}\b
  | \b(?:[0-9a-f]{1,4}:){1,2}(?::[0-9a-f]{1,4}){1,5}\b
  | \b::(?:[0-9a-f]{1,4}:?){1,7}\b
  | \b(?:[0-9a-f]{1,4}:){1,7}:\b
)";

constexpr std::string_view kIp = R"(\b(?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\b)";

constexpr std::string_view kCard = R"(\b(?:\d[ -]*?){13,19}\b)";

constexpr std::string_view kIlNationalId = R"((?x)\b\d{3}[-\s]\d{3}[-\s]\d{3}\b | \b\d{9}\b)";

constexpr std::string_view kUkNino = R"(\b[A-CEGHJ-PR-TW-Z]{2}\s?\d{2}\s?\d{2}\s?\d{2}\s?[ABCD]\b)";

constexpr std::string_view kNhsNumber = R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{4}\b)";

constexpr std::string_view kCaSin = R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{3}\b)";

constexpr std::string_view kJpMyNumber = R"(\b\d{4}[-\s]?\d{4}[-\s]?\d{4}\b)";

constexpr std::string_view kDeSteuerId = R"(\b\d{11}\b)";

constexpr std::string_view kFrNir = R"(\b[12](?:[-\s]?\d){14}\b)";

constexpr std::string_view kItCodiceFiscale = R"(\b[A-Z]{6}\d{2}[A-Z]\d{2}[A-Z]\d{3}[A-Z]\b)";

constexpr std::string_view kEsDni = R"(\b(?:\d{8}|[XYZ]\d{7})[A-Z]\b)";

constexpr std::string_view kAuTfn = R"(\b\d{8,9}\b)";

constexpr std::string_view kNlBsn = R"(\b\d{9}\b)";

constexpr std::string_view kKrRrn = R"(\b\d{6}[-\s]?[1-4]\d{6}\b)";

constexpr std::string_view kMrn =
    R"((?i)\b(?:mrn|med(?:ical)?\s*rec(?:ords?)?\b|chart\s*no\.?|patient\s*id)[\s:#]*(?:no\.?|number|#)?[\s:#]*([A-Z0-9-]{6,12})\b)";

constexpr std::string_view kDocket =
    R"((?i)(?:\b(?:case|docket|cause)[\s.]*(?:no\.?|number|#)?[\s:#]*)?(\d{1,2}:\d{2}-[a-z]{2,4}-\d{3,6}(?:-[A-Za-z0-9]{2,8})*|\b\d{2,4}-[a-z]{2,4}-\d{3,6})\b)";

constexpr std::string_view kFinAccount =
    R"((?i)\b(?:account|acct)[\s.]*(?:no\.?|number|#)?[\s:#]*((?:\d[ -]?){7,16}\d)\b)";

constexpr std::string_view kNpi = R"(\b\d{10}\b)";

constexpr std::string_view kDea = R"(\b[A-Z]{2}\d{7}\b)";

constexpr std::string_view kNdc = R"(\b\d{4,5}-\d{3,4}-\d{1,2}\b)";

constexpr std::string_view kIcd10 = R"(\b[A-TV-Z][0-9][0-9](?:\.[0-9A-Z]{1,4})?\b)";

constexpr std::string_view kPhone = R"((?x)(?:
    \+\d{1,3}[\s.-]?\(?\d{1,4}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,4}   # international number with "+" and country code
  | \(\d{2,4}\)[\s.-]?\d{3,4}[\s.-]?\d{3,4}                      # parenthesised area code
  | \b\d{2,4}[\s.-]\d{3,4}[\s.-]?\d{2,4}\b                       # groups joined by a dash, dot or space
  | \b0[1-9]\d{2,3}[\s.-]\d{6,8}\b                               # British and German national numbers, trunk 0
  | \b0[1-9](?:[\s.-]?\d{2}){4}\b                                # French numbers in pairs
  | \+972[\s.-]?\d{1,2}[\s.-]?\d{3}[\s.-]?\d{4}                  # Israeli numbers with the country code
  | \b0\d{1,2}[\s.-]\d{3}[\s.-]\d{4}\b                           # Israeli and Japanese national numbers
  | \+91[\s.-]?\d{5}[\s.-]?\d{5}                                 # Indian numbers with the country code
  | \b[6-9]\d{4}[\s.-]\d{5}\b                                    # Indian mobile numbers with a separator
))";

constexpr std::string_view kSsn = R"(\b\d{3}-\d{2}-\d{4}\b)";

struct PatternSpec {
  std::string_view text;
  const char* assertion;  // printed if the fixed pattern ever fails to compile
};

// Indexed by counter order (PiiKind's value).
constexpr std::array<PatternSpec, kPiiKindCount> kPatterns{{
    {kEmail, "email regex compiles"},
    {kPhone, "phone regex compiles"},
    {kCard, "card regex compiles"},
    {kIp, "ip regex compiles"},
    {kIpv6, "ipv6 regex compiles"},
    {kSsn, "ssn regex compiles"},
    {kIban, "iban regex compiles"},
    {kSecret, "secret regex compiles"},
    {kUkNino, "uk_nino regex compiles"},
    {kIlNationalId, "il_national_id regex compiles"},
    {kNhsNumber, "nhs_number regex compiles"},
    {kCaSin, "ca_sin regex compiles"},
    {kJpMyNumber, "jp_my_number regex compiles"},
    {kDeSteuerId, "de_steuer_id regex compiles"},
    {kFrNir, "fr_nir regex compiles"},
    {kItCodiceFiscale, "it_codice_fiscale regex compiles"},
    {kEsDni, "es_dni regex compiles"},
    {kAuTfn, "au_tfn regex compiles"},
    {kNlBsn, "nl_bsn regex compiles"},
    {kKrRrn, "kr_rrn regex compiles"},
    {{}, nullptr},  // NAME: recognised by the model, no pattern
    {{}, nullptr},  // CUSTOM: the user's pattern, compiled per call
    {kNpi, "npi regex compiles"},
    {kDea, "dea regex compiles"},
    {kNdc, "ndc regex compiles"},
    {kIcd10, "icd10 regex compiles"},
    {kMrn, "mrn regex compiles"},
    {kDocket, "docket regex compiles"},
    {kFinAccount, "fin_account regex compiles"},
}};

[[noreturn]] void pattern_defect(const char* assertion, const std::string& detail) {
  std::fprintf(stderr, "pellorin: assertion failed: %s (%s)\n", assertion, detail.c_str());
  std::abort();
}

Regex compile_builtin(std::string_view text, const char* assertion) {
  auto re = Regex::compile(text);
  if (!re) pattern_defect(assertion, re.error());
  return std::move(*re);
}

}  // namespace

CategoryFlags category_flags(std::uint32_t pii_mask, bool deep_scan) noexcept {
  CategoryFlags flags;
  for (const CatalogEntry& e : kRunOrder) flags.enabled[counter_index(e.kind)] = (pii_mask & e.mask_bits) != 0;
  flags.enabled[counter_index(PiiKind::Name)] = deep_scan;
  flags.partial_mask = (pii_mask & kPartialMaskBit) != 0;
  return flags;
}

std::string_view pattern_text(PiiKind kind) noexcept { return kPatterns[counter_index(kind)].text; }

const Regex& force_regex(PiiKind kind) {
  static std::array<std::once_flag, kPiiKindCount> once;
  static std::array<std::optional<Regex>, kPiiKindCount> compiled;
  const std::size_t i = counter_index(kind);
  const PatternSpec& spec = kPatterns[i];
  if (spec.assertion == nullptr) pattern_defect("pattern category has a pattern", std::string(code_of(kind)));
  std::call_once(once[i], [&] { compiled[i].emplace(compile_builtin(spec.text, spec.assertion)); });
  return *compiled[i];
}

const Regex& force_iban_whole_regex() {
  static const Regex re = compile_builtin("\\G(?:" + std::string(kIban) + ")\\z", "iban prefix regex compiles");
  return re;
}

}  // namespace pellorin
