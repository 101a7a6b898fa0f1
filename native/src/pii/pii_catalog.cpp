#include "pii/pii_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// IPV6 and PHONE are alternations; their branches are kept apart because
// a match is also tried against each branch alone (longest_branch_end).
constexpr std::array<std::string_view, 7> kIpv6Branches{
    R"(\b(?:[0-9a-f]{1,4}:){7}[0-9a-f]{1,4}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,5}(?::[0-9a-f]{1,4}){1,2}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,4}(?::[0-9a-f]{1,4}){1,3}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,3}(?::[0-9a-f]{1,4}){1,4}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,2}(?::[0-9a-f]{1,4}){1,5}\b)",
    R"(\b::(?:[0-9a-f]{1,4}:?){1,7}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,7}:\b)",
};
constexpr std::string_view kIpv6Flags = "(?xi)";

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

// The labelled patterns as the engine runs them: the same, except that the
// two separator runs around the optional "no"/"number"/"#" are possessive.
// As stored, a label followed by a long run of white space and no value
// backtracks through every split of that run between the two (quadratic;
// some 5,000 spaces reach PCRE2's match limit). Giving characters back can
// never help: neither optional word starts with a character of the run
// before it, the value never starts with a separator, and the value starts
// at the same place on every split, so every match, and its group 1, is
// the one the stored pattern finds (the tests compare the two).
constexpr std::string_view kMrnEngine =
    R"((?i)\b(?:mrn|med(?:ical)?\s*rec(?:ords?)?\b|chart\s*no\.?|patient\s*id)[\s:#]*+(?:no\.?|number|#)?[\s:#]*+([A-Z0-9-]{6,12})\b)";
constexpr std::string_view kDocketEngine =
    R"((?i)(?:\b(?:case|docket|cause)[\s.]*+(?:no\.?|number|#)?[\s:#]*+)?(\d{1,2}:\d{2}-[a-z]{2,4}-\d{3,6}(?:-[A-Za-z0-9]{2,8})*|\b\d{2,4}-[a-z]{2,4}-\d{3,6})\b)";
constexpr std::string_view kFinAccountEngine =
    R"((?i)\b(?:account|acct)[\s.]*+(?:no\.?|number|#)?[\s:#]*+((?:\d[ -]?){7,16}\d)\b)";

constexpr std::string_view kDocket =
    R"((?i)(?:\b(?:case|docket|cause)[\s.]*(?:no\.?|number|#)?[\s:#]*)?(\d{1,2}:\d{2}-[a-z]{2,4}-\d{3,6}(?:-[A-Za-z0-9]{2,8})*|\b\d{2,4}-[a-z]{2,4}-\d{3,6})\b)";

constexpr std::string_view kFinAccount =
    R"((?i)\b(?:account|acct)[\s.]*(?:no\.?|number|#)?[\s:#]*((?:\d[ -]?){7,16}\d)\b)";

constexpr std::string_view kNpi = R"(\b\d{10}\b)";

constexpr std::string_view kDea = R"(\b[A-Z]{2}\d{7}\b)";

constexpr std::string_view kNdc = R"(\b\d{4,5}-\d{3,4}-\d{1,2}\b)";

constexpr std::string_view kIcd10 = R"(\b[A-TV-Z][0-9][0-9](?:\.[0-9A-Z]{1,4})?\b)";

constexpr std::array<std::string_view, 9> kPhoneBranches{
    R"(\+\d{1,3}[\s.-]?\(?\d{1,4}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,4})",  // international number with "+" and country code
    R"(\(\d{2,4}\)[\s.-]?\d{3,4}[\s.-]?\d{3,4})",                     // parenthesised area code
    R"(\b\d{2,4}[\s.-]\d{3,4}[\s.-]?\d{2,4}\b)",                      // groups joined by a dash, dot or space
    R"(\b0[1-9]\d{2,3}[\s.-]\d{6,8}\b)",                              // British and German national numbers, trunk 0
    R"(\b0[1-9](?:[\s.-]?\d{2}){4}\b)",                               // French numbers in pairs
    R"(\+972[\s.-]?\d{1,2}[\s.-]?\d{3}[\s.-]?\d{4})",                 // Israeli numbers with the country code
    R"(\b0\d{1,2}[\s.-]\d{3}[\s.-]\d{4}\b)",                          // Israeli and Japanese national numbers
    R"(\+91[\s.-]?\d{5}[\s.-]?\d{5})",                                // Indian numbers with the country code
    R"(\b[6-9]\d{4}[\s.-]\d{5}\b)",                                   // Indian mobile numbers with a separator
};
constexpr std::string_view kPhoneFlags = "(?x)";

constexpr std::string_view kSsn = R"(\b\d{3}-\d{2}-\d{4}\b)";

struct StoredPattern {
  std::string_view text;
  const char* assertion;  // printed if the fixed pattern ever fails to compile
  std::string_view engine = {};  // the form compiled, when it differs from the stored text
};

// Indexed by counter order (PiiKind's value).
constexpr std::array<StoredPattern, kPiiKindCount> kPatterns{{
    {kEmail, "email regex compiles"},
    {{}, "phone regex compiles"},  // built from kPhoneBranches
    {kCard, "card regex compiles"},
    {kIp, "ip regex compiles"},
    {{}, "ipv6 regex compiles"},  // built from kIpv6Branches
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
    {kMrn, "mrn regex compiles", kMrnEngine},
    {kDocket, "docket regex compiles", kDocketEngine},
    {kFinAccount, "fin_account regex compiles", kFinAccountEngine},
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


// "(?x)(?:b1|b2|...)" for PHONE, "(?xi)b1|b2|..." for IPV6.
std::string join_branches(std::string_view flags, std::span<const std::string_view> branches, bool group) {
  std::string out(flags);
  if (group) out += "(?:";
  for (std::size_t i = 0; i < branches.size(); ++i) {
    if (i > 0) out += '|';
    out += branches[i];
  }
  if (group) out += ')';
  return out;
}

// The compiled patterns and the texts they are built from are never
// destroyed: the set-up thread started at engine load (engine_warm_up.cpp)
// may still be filling them while a short-lived process runs its exit
// handlers, which destroy statics in the reverse order of their making.

const std::string& phone_pattern() {
  static const std::string& text = *new std::string(join_branches(kPhoneFlags, kPhoneBranches, true));
  return text;
}

const std::string& ipv6_pattern() {
  static const std::string& text = *new std::string(join_branches(kIpv6Flags, kIpv6Branches, false));
  return text;
}

}  // namespace

CategoryFlags category_flags(std::uint32_t pii_mask, bool deep_scan) noexcept {
  CategoryFlags flags;
  for (const CatalogEntry& e : kRunOrder) flags.enabled[counter_index(e.kind)] = (pii_mask & e.mask_bits) != 0;
  flags.enabled[counter_index(PiiKind::Name)] = deep_scan;
  flags.partial_mask = (pii_mask & kPartialMaskBit) != 0;
  return flags;
}

std::string_view pattern_text(PiiKind kind) noexcept {
  if (kind == PiiKind::Phone) return phone_pattern();
  if (kind == PiiKind::Ipv6) return ipv6_pattern();
  return kPatterns[counter_index(kind)].text;
}

std::string_view engine_pattern_text(PiiKind kind) noexcept {
  const StoredPattern& stored = kPatterns[counter_index(kind)];
  return stored.engine.empty() ? pattern_text(kind) : stored.engine;
}

const Regex& force_regex(PiiKind kind) {
  static std::array<std::once_flag, kPiiKindCount> once;
  static auto& compiled = *new std::array<std::optional<Regex>, kPiiKindCount>;
  const std::size_t i = counter_index(kind);
  const StoredPattern& stored = kPatterns[i];
  if (stored.assertion == nullptr) pattern_defect("pattern category has a pattern", std::string(code_of(kind)));
  std::call_once(once[i], [&] { compiled[i].emplace(compile_builtin(engine_pattern_text(kind), stored.assertion)); });
  return *compiled[i];
}

const Regex& force_anchored_regex(PiiKind kind) {
  static std::array<std::once_flag, kPiiKindCount> once;
  static auto& compiled = *new std::array<std::optional<Regex>, kPiiKindCount>;
  const std::size_t i = counter_index(kind);
  const StoredPattern& stored = kPatterns[i];
  if (stored.assertion == nullptr) pattern_defect("pattern category has a pattern", std::string(code_of(kind)));
  std::call_once(once[i], [&] {
    compiled[i].emplace(compile_builtin("\\G(?:" + std::string(engine_pattern_text(kind)) + ")", stored.assertion));
  });
  return *compiled[i];
}

std::span<const Regex> force_branch_regexes(PiiKind kind) {
  auto build = [](std::string_view flags, std::span<const std::string_view> branches, const char* assertion) {
    std::vector<Regex> out;
    for (const std::string_view b : branches)
      out.push_back(compile_builtin(std::string(flags) + "\\G(?:" + std::string(b) + ")", assertion));
    return out;
  };
  if (kind == PiiKind::Phone) {
    static const std::vector<Regex>& phone =
        *new std::vector<Regex>(build(kPhoneFlags, kPhoneBranches, "phone branch regex compiles"));
    return phone;
  }
  if (kind == PiiKind::Ipv6) {
    static const std::vector<Regex>& ipv6 =
        *new std::vector<Regex>(build(kIpv6Flags, kIpv6Branches, "ipv6 branch regex compiles"));
    return ipv6;
  }
  return {};
}

const Regex& force_iban_whole_regex() {
  static const Regex& re =
      *new Regex(compile_builtin("\\G(?:" + std::string(kIban) + ")\\z", "iban prefix regex compiles"));
  return re;
}

}  // namespace pellorin
