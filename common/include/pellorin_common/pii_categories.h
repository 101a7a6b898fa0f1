// The PII categories, written out once for the engine and the in-app
// fallback: their codes, the order the detectors run in, the mask bits that
// enable them, the engine's counter slot and the stored pattern texts.
//
//   for (const PiiCategory& c : kPiiCategories)            // run order
//     if ((mask & c.mask_bits) != 0) ... compile(stored_pattern(c)) ...
//
// Each side keeps its own matching code (scans, validators, replacements);
// only the data lives here, so the two cannot drift apart. The patterns are
// the engine's (PCRE2, Perl syntax); the fallback compiles the same texts
// with ASCII meanings of \d, \w and \b (its dialect), and the agreement
// tests compare the two sides' results.
//
// Dependency-free (the standard library and the engine's C header for the
// mask bits); constant data, safe on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pellorin/pellorin_native.h"

namespace pellorin::common {

struct PiiCategory {
  std::string_view code;    // "EMAIL": findings, counts and tokens carry it
  std::uint32_t mask_bits;  // any of these piiMask bits enables it; 0: not the mask (NAME, CUSTOM)
  std::size_t counter;      // the engine's slot in its per-category counters
  // The stored pattern. An alternation whose matches are lengthened to the
  // longest single branch (IPV6, PHONE) keeps its branches apart instead:
  // the stored text is then `branch_flags`, the branches joined by "|"
  // (wrapped in "(?:...)" when `group_branches`). NAME and CUSTOM have none.
  std::string_view pattern = {};
  std::string_view branch_flags = {};
  std::span<const std::string_view> branches = {};
  bool group_branches = false;
  // The branches as both sides scan them, when they differ from the stored
  // ones, and the guards scanned before and after the alternation (PHONE:
  // boundary guards); the same count and order as `branches`.
  std::span<const std::string_view> scan_branches = {};
  std::string_view scan_before = {};
  std::string_view scan_after = {};
};

namespace pii_patterns {

// Verbose ((?x)): white space and "#" comments are skipped.
inline constexpr std::string_view kSecret = R"((?x)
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

inline constexpr std::string_view kEmail = R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})";

inline constexpr std::string_view kIban = R"(\b[A-Z]{2}\d{2}(?:[ ]?[A-Z0-9]{2,4}){3,8}\b)";

inline constexpr std::array<std::string_view, 7> kIpv6Branches{
    R"(\b(?:[0-9a-f]{1,4}:){7}[0-9a-f]{1,4}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,5}(?::[0-9a-f]{1,4}){1,2}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,4}(?::[0-9a-f]{1,4}){1,3}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,3}(?::[0-9a-f]{1,4}){1,4}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,2}(?::[0-9a-f]{1,4}){1,5}\b)",
    R"(\b::(?:[0-9a-f]{1,4}:?){1,7}\b)",
    R"(\b(?:[0-9a-f]{1,4}:){1,7}:\b)",
};

inline constexpr std::string_view kIp =
    R"(\b(?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\b)";

inline constexpr std::string_view kCard = R"(\b(?:\d[ -]*?){13,19}\b)";

inline constexpr std::string_view kIlNationalId = R"((?x)\b\d{3}[-\s]\d{3}[-\s]\d{3}\b | \b\d{9}\b)";

inline constexpr std::string_view kUkNino = R"(\b[A-CEGHJ-PR-TW-Z]{2}\s?\d{2}\s?\d{2}\s?\d{2}\s?[ABCD]\b)";

inline constexpr std::string_view kNhsNumber = R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{4}\b)";

inline constexpr std::string_view kCaSin = R"(\b\d{3}[-\s]?\d{3}[-\s]?\d{3}\b)";

inline constexpr std::string_view kJpMyNumber = R"(\b\d{4}[-\s]?\d{4}[-\s]?\d{4}\b)";

inline constexpr std::string_view kDeSteuerId = R"(\b\d{11}\b)";

inline constexpr std::string_view kFrNir = R"(\b[12](?:[-\s]?\d){14}\b)";

inline constexpr std::string_view kItCodiceFiscale = R"(\b[A-Z]{6}\d{2}[A-Z]\d{2}[A-Z]\d{3}[A-Z]\b)";

inline constexpr std::string_view kEsDni = R"(\b(?:\d{8}|[XYZ]\d{7})[A-Z]\b)";

inline constexpr std::string_view kAuTfn = R"(\b\d{8,9}\b)";

inline constexpr std::string_view kNlBsn = R"(\b\d{9}\b)";

inline constexpr std::string_view kKrRrn = R"(\b\d{6}[-\s]?[1-4]\d{6}\b)";

// The labelled patterns: capture group 1 is the value, the rest its label.
inline constexpr std::string_view kMrn =
    R"((?i)\b(?:mrn|med(?:ical)?\s*rec(?:ords?)?\b|chart\s*no\.?|patient\s*id)[\s:#]*(?:no\.?|number|#)?[\s:#]*([A-Z0-9-]{6,12})\b)";

inline constexpr std::string_view kDocket =
    R"((?i)(?:\b(?:case|docket|cause)[\s.]*(?:no\.?|number|#)?[\s:#]*)?(\d{1,2}:\d{2}-[a-z]{2,4}-\d{3,6}(?:-[A-Za-z0-9]{2,8})*|\b\d{2,4}-[a-z]{2,4}-\d{3,6})\b)";

inline constexpr std::string_view kFinAccount =
    R"((?i)\b(?:account|acct)[\s.]*(?:no\.?|number|#)?[\s:#]*((?:\d[ -]?){7,16}\d)\b)";

inline constexpr std::string_view kNpi = R"(\b\d{10}\b)";

inline constexpr std::string_view kDea = R"(\b[A-Z]{2}\d{7}\b)";

inline constexpr std::string_view kNdc = R"(\b\d{4,5}-\d{3,4}-\d{1,2}\b)";

inline constexpr std::string_view kIcd10 = R"(\b[A-TV-Z][0-9][0-9](?:\.[0-9A-Z]{1,4})?\b)";

inline constexpr std::array<std::string_view, 11> kPhoneBranches{
    R"(\+\d{1,3}[\s.-]?\(?\d{1,4}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,4})",  // international number with "+" and country code
    R"(\(\d{2,4}\)[\s.-]?\d{3,4}[\s.-]?\d{3,4})",                     // parenthesised area code
    R"(\b\d{2,4}[\s.-]\d{3,4}[\s.-]?\d{2,4}\b)",                      // groups joined by a dash, dot or space
    R"(\b0[1-9]\d{2,3}[\s.-]\d{6,8}\b)",                              // British and German national numbers, trunk 0
    R"(\b0[1-9](?:[\s.-]?\d{2}){4}\b)",                               // French numbers in pairs
    R"(\+972[\s.-]?\d{1,2}[\s.-]?\d{3}[\s.-]?\d{4})",                 // Israeli numbers with the country code
    R"(\b0\d{1,2}[\s.-]\d{3}[\s.-]\d{4}\b)",                          // Israeli and Japanese national numbers
    R"(\+91[\s.-]?\d{5}[\s.-]?\d{5})",                                // Indian numbers with the country code
    R"(\b[6-9]\d{4}[\s.-]\d{5}\b)",                                   // Indian mobile numbers with a separator
    R"(\+33[\s.-]?(?:\(0\)[\s.-]?)?[1-9](?:[\s.-]?\d{2}){4}\b)",       // French numbers with the country code
    R"(\b0[1-37]\d{9}\b)",                                           // British numbers as one run of digits
};

// PHONE as it is scanned: the stored branches between two guards, so that
// a number never starts or ends inside a larger one, and the digit groups
// of the branches without "+" or parentheses joined by spaces, dots and
// dashes within a line.
// - Start: not on the digits after a decimal point or a group separator
//   ("6120.82", "078-05-1120", "7.215,40") unless the number goes on with
//   that same separator ("1.212.555.0143", "1-800-555-0143"); after a comma
//   only a one- or two-digit group (cents) is refused, as a comma also
//   separates the fields of a raw CSV row ("42,555-123-4567").
// - End: not right before a dot or dash and a digit ("61000.5", the
//   "-1120" of an SSN).
// - A line break or TAB between two bare groups is a table's row or cell
//   break as often as a wrap ("6120.82\n10000", "4200\t15000"). A number
//   with its country code or area code may still wrap in prose
//   ("+44 20\n7946 0958"), and so may a national number that begins with
//   its trunk 0 ("0" and a digit that is not: "020\n7946 0958",
//   "01 23\n45 67 89"; or "(0)" and the area code: "(0)20\n7946 0958"),
//   over one line break: never a TAB, a blank line or a second break, which
//   would take a column of figures ("06\n12\n34\n56\n78"). The wrapped
//   groups keep their separators on their own line, as a wrap leaves them
//   ("020\n7946 0958"; "012\n3456789" is two rows of a list of figures),
//   but for the two long groups of a British number ("07700\n900123"). A
//   zero-padded figure ("0042\n1234 5678") has no trunk 0 and stays one.
// The guards stand once around the whole alternation (the start guard
// depends on the start alone; failing the end guard backtracks into the
// branches in their order, as it would inside each). Every scanned match
// is a match of the stored pattern at the same place: each line break
// stands where the stored branch takes one white-space character.
inline constexpr std::string_view kPhoneStartGuard =
    R"((?!(?<=\d\.)\d++(?!\.)|(?<=\d\d-)\d++(?!-)|(?<=\d,)\d{1,2}+(?!\d)))";
inline constexpr std::string_view kPhoneEndGuard = R"((?![.\-]\d))";
// White space within a line (\s without line breaks and TAB), dot, dash.
#define PELLORIN_PHONE_GAP R"([\x{20}\x{A0}\x{1680}\x{2000}-\x{200A}\x{202F}\x{205F}\x{3000}.\-])"
// A pair of a French number after its separator.
#define PELLORIN_PHONE_PAIR PELLORIN_PHONE_GAP R"(\d{2})"
inline constexpr std::array<std::string_view, 11> kPhoneScanBranches{
    kPhoneBranches[0],
    kPhoneBranches[1],
    // Bare groups on one line, or a trunk-0 first group and one break.
    R"(\b(?:\d{2,4})" PELLORIN_PHONE_GAP R"(\d{3,4})" PELLORIN_PHONE_GAP R"(?)"
    R"(|(?:0[1-9]\d{0,2}|(?<=\(0\))[1-9]\d{1,3})(?:\n\d{3,4})" PELLORIN_PHONE_GAP R"(|)" PELLORIN_PHONE_GAP
    R"(\d{3,4}\n))\d{2,4}\b)",
    // Wrapped: eleven digits in all, as a British number has them.
    R"(\b0[1-9](?:\d{2,3})" PELLORIN_PHONE_GAP R"(\d{6,8}|\d{3}\n\d{6}|\d{2}\n\d{7})\b)",
    // Four pairs, or pairs written apart with one line break among them.
    R"(\b0[1-9](?:(?:)" PELLORIN_PHONE_GAP R"(?\d{2}){4}|\n\d{2}(?:)" PELLORIN_PHONE_PAIR R"(){3}|)" PELLORIN_PHONE_PAIR
    R"(\n\d{2}(?:)" PELLORIN_PHONE_PAIR R"(){2}|(?:)" PELLORIN_PHONE_PAIR R"(){2}\n\d{2})" PELLORIN_PHONE_PAIR
    R"(|(?:)" PELLORIN_PHONE_PAIR R"(){3}\n\d{2})\b)",
    kPhoneBranches[5],
    R"(\b(?:0\d{1,2})" PELLORIN_PHONE_GAP R"(\d{3})" PELLORIN_PHONE_GAP R"(|0[1-9]\d?(?:\n\d{3})" PELLORIN_PHONE_GAP
    R"(|)" PELLORIN_PHONE_GAP R"(\d{3}\n))\d{4}\b)",
    kPhoneBranches[7],
    R"(\b[6-9]\d{4})" PELLORIN_PHONE_GAP R"(\d{5}\b)",
    kPhoneBranches[9],
    kPhoneBranches[10],
};
#undef PELLORIN_PHONE_PAIR
#undef PELLORIN_PHONE_GAP

inline constexpr std::string_view kSsn = R"(\b\d{3}-\d{2}-\d{4}\b)";

}  // namespace pii_patterns

// The 29 categories in the order the detectors run. NAME follows the
// deep-scan switch; CUSTOM, the user's own pattern, runs last.
inline constexpr std::array<PiiCategory, 29> kPiiCategories{{
    {"SECRET", PELLORIN_PII_SECRET, 7, pii_patterns::kSecret},
    {"EMAIL", PELLORIN_PII_EMAIL, 0, pii_patterns::kEmail},
    {"IBAN", PELLORIN_PII_IBAN, 6, pii_patterns::kIban},
    {"NAME", 0, 20},
    {"IPV6", PELLORIN_PII_IPV6, 4, {}, "(?xi)", pii_patterns::kIpv6Branches},
    {"IP", PELLORIN_PII_IP, 3, pii_patterns::kIp},
    {"CARD", PELLORIN_PII_CARD, 2, pii_patterns::kCard},
    {"IL_NATIONAL_ID", PELLORIN_PII_UK_AND_IL | PELLORIN_PII_IL_NATIONAL_ID, 9, pii_patterns::kIlNationalId},
    {"UK_NINO", PELLORIN_PII_UK_AND_IL | PELLORIN_PII_UK_NINO, 8, pii_patterns::kUkNino},
    {"NHS_NUMBER", PELLORIN_PII_NHS_NUMBER, 10, pii_patterns::kNhsNumber},
    {"CA_SIN", PELLORIN_PII_CA_SIN, 11, pii_patterns::kCaSin},
    {"JP_MY_NUMBER", PELLORIN_PII_JP_MY_NUMBER, 12, pii_patterns::kJpMyNumber},
    {"DE_STEUER_ID", PELLORIN_PII_DE_STEUER_ID, 13, pii_patterns::kDeSteuerId},
    {"FR_NIR", PELLORIN_PII_FR_NIR, 14, pii_patterns::kFrNir},
    {"IT_CODICE_FISCALE", PELLORIN_PII_IT_CODICE_FISCALE, 15, pii_patterns::kItCodiceFiscale},
    {"ES_DNI", PELLORIN_PII_ES_DNI, 16, pii_patterns::kEsDni},
    {"AU_TFN", PELLORIN_PII_AU_TFN, 17, pii_patterns::kAuTfn},
    {"NL_BSN", PELLORIN_PII_NL_BSN, 18, pii_patterns::kNlBsn},
    {"KR_RRN", PELLORIN_PII_KR_RRN, 19, pii_patterns::kKrRrn},
    {"MRN", PELLORIN_PII_MRN, 26, pii_patterns::kMrn},
    {"DOCKET", PELLORIN_PII_DOCKET, 27, pii_patterns::kDocket},
    {"FIN_ACCOUNT", PELLORIN_PII_FIN_ACCOUNT, 28, pii_patterns::kFinAccount},
    {"NPI", PELLORIN_PII_NPI, 22, pii_patterns::kNpi},
    {"DEA", PELLORIN_PII_DEA, 23, pii_patterns::kDea},
    {"NDC", PELLORIN_PII_NDC, 24, pii_patterns::kNdc},
    {"ICD10", PELLORIN_PII_ICD10, 25, pii_patterns::kIcd10},
    {"PHONE", PELLORIN_PII_PHONE, 1, {}, "(?x)", pii_patterns::kPhoneBranches, true, pii_patterns::kPhoneScanBranches,
     pii_patterns::kPhoneStartGuard, pii_patterns::kPhoneEndGuard},
    {"SSN", PELLORIN_PII_SSN, 5, pii_patterns::kSsn},
    {"CUSTOM", 0, 21},
}};

// The application's default mask: every pattern category by its own bit,
// without the combined UK/IL bit and without partial masking.
inline constexpr std::uint32_t kDefaultPiiMask = [] {
  std::uint32_t mask = 0;
  for (const PiiCategory& c : kPiiCategories) mask |= c.mask_bits;
  return mask & ~(PELLORIN_PII_UK_AND_IL | PELLORIN_PII_PARTIAL_MASK);
}();

// The stored text of a category's pattern ("" for NAME and CUSTOM).
[[nodiscard]] inline std::string stored_pattern(const PiiCategory& c) {
  if (c.branches.empty()) return std::string(c.pattern);
  std::string out(c.branch_flags);
  if (c.group_branches) out += "(?:";
  for (std::size_t i = 0; i < c.branches.size(); ++i) {
    if (i > 0) out += '|';
    out += c.branches[i];
  }
  if (c.group_branches) out += ')';
  return out;
}

// The pattern as both sides compile and scan it: the stored pattern, or
// the branch flags, the guard before, the scan branches joined and the
// guard after.
[[nodiscard]] inline std::string scan_pattern(const PiiCategory& c) {
  if (c.scan_branches.empty()) return stored_pattern(c);
  std::string out(c.branch_flags);
  out += c.scan_before;
  out += "(?:";
  for (std::size_t i = 0; i < c.scan_branches.size(); ++i) {
    if (i > 0) out += '|';
    out += c.scan_branches[i];
  }
  out += ')';
  out += c.scan_after;
  return out;
}

// Branch `i` alone as scanned (without the branch flags): the stored
// branch, or the guard before, the scan branch and the guard after.
[[nodiscard]] inline std::string scan_branch(const PiiCategory& c, std::size_t i) {
  if (c.scan_branches.empty()) return std::string(c.branches[i]);
  return std::string(c.scan_before) + "(?:" + std::string(c.scan_branches[i]) + ")" + std::string(c.scan_after);
}

// The identifiers written as digit groups alone (national numbers, tax and
// provider numbers). Their patterns take any white space between groups
// and end at any word's end, and their check digits pass one number in ten
// or so: a match that holds a TAB (a table's cell break) or that the text
// goes on after with a decimal point and a digit (a figure: "0018\t1234.5")
// is figures of a table row, not one of these values.
inline constexpr std::array<std::string_view, 10> kDigitIdentifiers{
    "IL_NATIONAL_ID", "NHS_NUMBER", "CA_SIN", "JP_MY_NUMBER", "DE_STEUER_ID",
    "FR_NIR",         "AU_TFN",     "NL_BSN", "KR_RRN",       "NPI",
};

[[nodiscard]] constexpr bool is_digit_identifier(std::string_view code) noexcept {
  for (const std::string_view c : kDigitIdentifiers)
    if (c == code) return true;
  return false;
}

// The row of `code`, or nullptr.
[[nodiscard]] constexpr const PiiCategory* find_category(std::string_view code) noexcept {
  for (const PiiCategory& c : kPiiCategories)
    if (c.code == code) return &c;
  return nullptr;
}

namespace pii_categories_checks {

constexpr bool counters_are_a_permutation() {
  std::array<bool, kPiiCategories.size()> seen{};
  for (const PiiCategory& c : kPiiCategories) {
    if (c.counter >= seen.size() || seen[c.counter]) return false;
    seen[c.counter] = true;
  }
  return true;
}

constexpr bool own_bits_are_distinct() {
  std::uint32_t used = 0;
  for (const PiiCategory& c : kPiiCategories) {
    const std::uint32_t own = c.mask_bits & ~PELLORIN_PII_UK_AND_IL;
    if ((used & own) != 0) return false;
    used |= own;
  }
  return (used & PELLORIN_PII_PARTIAL_MASK) == 0;
}

constexpr bool scan_branches_pair_with_branches() {
  for (const PiiCategory& c : kPiiCategories)
    if (!c.scan_branches.empty() && c.scan_branches.size() != c.branches.size()) return false;
  return true;
}

static_assert(counters_are_a_permutation(), "every counter slot is used once");
static_assert(scan_branches_pair_with_branches(), "a scanned branch for every stored one");
static_assert(own_bits_are_distinct(), "each category has a bit of its own; partial masking enables none");
static_assert(kDefaultPiiMask == 0x1FFEFEFFu, "the default mask is bits 0-28 without 8 and 16");

}  // namespace pii_categories_checks

}  // namespace pellorin::common
