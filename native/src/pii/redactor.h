// Redactor: the state of one scan of one category, and the replacement text
// chosen for each value it replaces.
//
//   Redactor r(PiiKind::Email, context);
//   out += replacement_for(r, "a@b.example");   // "[EMAIL_1]"
//   out += replacement_for(r, "a@b.example");   // "[EMAIL_1]" again; r.occurrences() == 2
//   findings = collect_findings(r);
//
// Within one Redactor the same original (compared byte for byte) always
// gets the same replacement, and each new original the next number. A new
// Redactor is made for every scan, so numbering restarts per category and
// per call.
//
// Thread safety: a Redactor belongs to one scan on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pii/allowlist.h"
#include "pii/pii_finding.h"
#include "pii/pii_kind.h"

namespace pellorin {

// Shared by every scan of one call.
struct DetectionContext {
  const Allowlist& allowlist;
  bool pseudonymize = false;
  bool partial_mask = false;
};

class Redactor {
 public:
  Redactor(PiiKind kind, const DetectionContext& context) : kind_(kind), context_(&context) {}

  [[nodiscard]] PiiKind kind() const noexcept { return kind_; }
  [[nodiscard]] const DetectionContext& context() const noexcept { return *context_; }
  // Replaced occurrences, repeats included.
  [[nodiscard]] std::uint32_t occurrences() const noexcept { return occurrences_; }
  // True when the call's allowlist keeps `value` (never with an empty list).
  [[nodiscard]] bool allowlisted(std::string_view value) const;

 private:
  friend const std::string& replacement_for(Redactor& redactor, std::string_view original);
  friend std::vector<PiiFinding> collect_findings(Redactor&& redactor);

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  PiiKind kind_;
  const DetectionContext* context_;
  std::uint32_t occurrences_ = 0;
  std::vector<PiiFinding> values_;  // in order of first replacement, so by index
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> position_;  // original -> values_ slot
};

// The replacement of `original` (token, partial mask or pseudonym), counted
// as one more occurrence. The reference stays valid until the next call.
[[nodiscard]] const std::string& replacement_for(Redactor& redactor, std::string_view original);

// One finding per distinct replaced value, by index ascending.
[[nodiscard]] std::vector<PiiFinding> collect_findings(Redactor&& redactor);

}  // namespace pellorin
