#include "pii/redactor.h"

#include <limits>
#include <optional>

#include "pii/pseudonyms.h"

namespace pellorin {
namespace {

// The original with all but its last four ASCII digits masked, or nullopt
// when it has four digits or fewer (too few to hide anything).
std::optional<std::string> partial_mask(std::string_view original, char mask) {
  std::size_t digits = 0;
  for (const char c : original) digits += (c >= '0' && c <= '9') ? 1 : 0;
  if (digits <= 4) return std::nullopt;
  std::string out(original);
  std::size_t to_mask = digits - 4;
  for (char& c : out) {
    if (to_mask == 0) break;
    if (c >= '0' && c <= '9') {
      c = mask;
      --to_mask;
    }
  }
  return out;
}

std::optional<std::string> pseudonym(PiiKind kind, std::uint32_t i) {
  switch (kind) {
    case PiiKind::Ip: return fake_ipv4(i);
    case PiiKind::Ipv6: return fake_ipv6(i);
    case PiiKind::Name: return fake_name(i);
    case PiiKind::Email: return fake_email(i);
    case PiiKind::Phone: return fake_phone(i);
    default: return std::nullopt;
  }
}

std::string token(PiiKind kind, std::uint32_t n) {
  std::string out = "[";
  out += code_of(kind);
  out += '_';
  out += std::to_string(n);
  out += ']';
  return out;
}

}  // namespace

bool Redactor::allowlisted(std::string_view value) const {
  return !context_->allowlist.empty() && is_allowlisted(context_->allowlist, value);
}

const std::string& replacement_for(Redactor& r, std::string_view original) {
  ++r.occurrences_;
  if (const auto it = r.position_.find(original); it != r.position_.end()) return r.values_[it->second].replacement;

  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t n = r.values_.size() >= kMax ? kMax : static_cast<std::uint32_t>(r.values_.size() + 1);

  std::optional<std::string> replacement;
  if (r.context_->partial_mask) {
    if (r.kind_ == PiiKind::Card || r.kind_ == PiiKind::FinAccount) replacement = partial_mask(original, '*');
    if (r.kind_ == PiiKind::Ssn) replacement = partial_mask(original, 'X');
  }
  if (!replacement && r.context_->pseudonymize) replacement = pseudonym(r.kind_, n - 1);
  if (!replacement) replacement = token(r.kind_, n);

  r.values_.push_back(PiiFinding{std::string(code_of(r.kind_)), n, std::string(original), std::move(*replacement)});
  r.position_.emplace(r.values_.back().original, r.values_.size() - 1);
  return r.values_.back().replacement;
}

std::vector<PiiFinding> collect_findings(Redactor&& r) {
  r.position_.clear();
  return std::move(r.values_);
}

}  // namespace pellorin
