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

// The stored patterns are the shared category table's; this file adds how
// the engine compiles them.

// The row of `kind` in the shared table.
const common::PiiCategory& category_of(PiiKind kind) noexcept {
  static const std::array<const common::PiiCategory*, kPiiKindCount> by_counter = [] {
    std::array<const common::PiiCategory*, kPiiKindCount> rows{};
    for (const common::PiiCategory& c : common::kPiiCategories) rows[c.counter] = &c;
    return rows;
  }();
  return *by_counter[counter_index(kind)];
}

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

struct CompiledForm {
  const char* assertion;         // printed if the fixed pattern ever fails to compile
  std::string_view engine = {};  // the form compiled, when it differs from the stored text
};

// Indexed by counter order (PiiKind's value).
constexpr std::array<CompiledForm, kPiiKindCount> kForms{{
    {"email regex compiles"},
    {"phone regex compiles"},
    {"card regex compiles"},
    {"ip regex compiles"},
    {"ipv6 regex compiles"},
    {"ssn regex compiles"},
    {"iban regex compiles"},
    {"secret regex compiles"},
    {"uk_nino regex compiles"},
    {"il_national_id regex compiles"},
    {"nhs_number regex compiles"},
    {"ca_sin regex compiles"},
    {"jp_my_number regex compiles"},
    {"de_steuer_id regex compiles"},
    {"fr_nir regex compiles"},
    {"it_codice_fiscale regex compiles"},
    {"es_dni regex compiles"},
    {"au_tfn regex compiles"},
    {"nl_bsn regex compiles"},
    {"kr_rrn regex compiles"},
    {nullptr},  // NAME: recognised by the model, no pattern
    {nullptr},  // CUSTOM: the user's pattern, compiled per call
    {"npi regex compiles"},
    {"dea regex compiles"},
    {"ndc regex compiles"},
    {"icd10 regex compiles"},
    {"mrn regex compiles", kMrnEngine},
    {"docket regex compiles", kDocketEngine},
    {"fin_account regex compiles", kFinAccountEngine},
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


// The stored texts, built once (IPV6 and PHONE are joined from their
// branches). They and the compiled patterns are never destroyed: the set-up
// thread started at engine load (engine_warm_up.cpp) may still be filling
// them while a short-lived process runs its exit handlers, which destroy
// statics in the reverse order of their making.
const std::array<std::string, kPiiKindCount>& stored_texts() {
  static const auto& texts = *new std::array<std::string, kPiiKindCount>([] {
    std::array<std::string, kPiiKindCount> out;
    for (const common::PiiCategory& c : common::kPiiCategories) out[c.counter] = common::stored_pattern(c);
    return out;
  }());
  return texts;
}

// The texts as scanned: the stored ones, except where the shared table
// gives scan branches (PHONE's boundary guards).
const std::array<std::string, kPiiKindCount>& scan_texts() {
  static const auto& texts = *new std::array<std::string, kPiiKindCount>([] {
    std::array<std::string, kPiiKindCount> out;
    for (const common::PiiCategory& c : common::kPiiCategories) out[c.counter] = common::scan_pattern(c);
    return out;
  }());
  return texts;
}

}  // namespace

CategoryFlags category_flags(std::uint32_t pii_mask, bool deep_scan) noexcept {
  CategoryFlags flags;
  for (const CatalogEntry& e : kRunOrder) flags.enabled[counter_index(e.kind)] = (pii_mask & e.mask_bits) != 0;
  flags.enabled[counter_index(PiiKind::Name)] = deep_scan;
  flags.partial_mask = (pii_mask & kPartialMaskBit) != 0;
  return flags;
}

std::string_view pattern_text(PiiKind kind) noexcept { return stored_texts()[counter_index(kind)]; }

std::string_view engine_pattern_text(PiiKind kind) noexcept {
  const CompiledForm& form = kForms[counter_index(kind)];
  return form.engine.empty() ? std::string_view(scan_texts()[counter_index(kind)]) : form.engine;
}

const Regex& force_regex(PiiKind kind) {
  static std::array<std::once_flag, kPiiKindCount> once;
  static auto& compiled = *new std::array<std::optional<Regex>, kPiiKindCount>;
  const std::size_t i = counter_index(kind);
  const CompiledForm& form = kForms[i];
  if (form.assertion == nullptr) pattern_defect("pattern category has a pattern", std::string(code_of(kind)));
  std::call_once(once[i], [&] { compiled[i].emplace(compile_builtin(engine_pattern_text(kind), form.assertion)); });
  return *compiled[i];
}

const Regex& force_anchored_regex(PiiKind kind) {
  static std::array<std::once_flag, kPiiKindCount> once;
  static auto& compiled = *new std::array<std::optional<Regex>, kPiiKindCount>;
  const std::size_t i = counter_index(kind);
  const CompiledForm& form = kForms[i];
  if (form.assertion == nullptr) pattern_defect("pattern category has a pattern", std::string(code_of(kind)));
  std::call_once(once[i], [&] {
    compiled[i].emplace(compile_builtin("\\G(?:" + std::string(engine_pattern_text(kind)) + ")", form.assertion));
  });
  return *compiled[i];
}

std::span<const Regex> force_branch_regexes(PiiKind kind) {
  auto build = [](const common::PiiCategory& c, const char* assertion) {
    std::vector<Regex> out;
    for (std::size_t i = 0; i < c.branches.size(); ++i)
      out.push_back(
          compile_builtin(std::string(c.branch_flags) + "\\G(?:" + common::scan_branch(c, i) + ")", assertion));
    return out;
  };
  if (kind == PiiKind::Phone) {
    const common::PiiCategory& c = category_of(kind);
    static const std::vector<Regex>& phone =
        *new std::vector<Regex>(build(c, "phone branch regex compiles"));
    return phone;
  }
  if (kind == PiiKind::Ipv6) {
    const common::PiiCategory& c = category_of(kind);
    static const std::vector<Regex>& ipv6 =
        *new std::vector<Regex>(build(c, "ipv6 branch regex compiles"));
    return ipv6;
  }
  return {};
}

const Regex& force_iban_whole_regex() {
  static const Regex& re = *new Regex(
      compile_builtin("\\G(?:" + std::string(pattern_text(PiiKind::Iban)) + ")\\z", "iban prefix regex compiles"));
  return re;
}

}  // namespace pellorin
