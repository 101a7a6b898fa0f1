#include "pii/redactor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "core/huge_pages.h"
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

// Built in one allocation: one token is made for every distinct value,
// hundreds of thousands in a large text.
std::string token(PiiKind kind, std::uint32_t n) {
  const std::string_view code = code_of(kind);
  std::array<char, 10> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  std::string out;
  out.reserve(code.size() + static_cast<std::size_t>(end - digits.data()) + 3);
  out += '[';
  out += code;
  out += '_';
  out.append(digits.data(), end);
  out += ']';
  return out;
}

}  // namespace

std::optional<std::size_t> Redactor::find(std::string_view original, std::uint64_t hash) const noexcept {
  if (table_.empty()) return std::nullopt;
  const std::size_t mask = table_.size() - 1;
  const std::uint64_t tag = hash >> 32;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t e = table_[i];
    if (e == 0) return std::nullopt;
    if ((e >> 32) == tag) {
      const std::size_t slot = static_cast<std::size_t>(e & 0xFFFFFFFFu) - 1;
      if (values_[slot].original == original) return slot;
    }
  }
}

void Redactor::insert(std::uint64_t hash, std::size_t slot) {
  // Kept at most half full; growing re-files every value by its hash.
  if (2 * (values_.size() + 1) > table_.size()) {
    decltype(table_) grown(table_.empty() ? 64 : 2 * table_.size(), 0);
    const std::size_t mask = grown.size() - 1;
    for (std::size_t k = 0; k < values_.size(); ++k) {
      if (k == slot) continue;
      const std::uint64_t h = std::hash<std::string_view>{}(values_[k].original);
      std::size_t i = h & mask;
      while (grown[i] != 0) i = (i + 1) & mask;
      grown[i] = ((h >> 32) << 32) | (k + 1);
    }
    table_.swap(grown);
  }
  const std::size_t mask = table_.size() - 1;
  std::size_t i = hash & mask;
  while (table_[i] != 0) i = (i + 1) & mask;
  table_[i] = ((hash >> 32) << 32) | (slot + 1);
}

bool Redactor::allowlisted(std::string_view value) const {
  return !context_->allowlist.empty() && is_allowlisted(context_->allowlist, value);
}

std::uint64_t Redactor::hash_of(std::string_view original) noexcept { return std::hash<std::string_view>{}(original); }

void Redactor::prefetch_hash(std::uint64_t hash) const noexcept {
  if (!table_.empty()) __builtin_prefetch(&table_[hash & (table_.size() - 1)]);
}

std::uint64_t Redactor::prefetch(std::string_view original) const noexcept {
  const std::uint64_t hash = hash_of(original);
  prefetch_hash(hash);
  return hash;
}

const std::string& replacement_for(Redactor& r, std::string_view original) {
  return replacement_for(r, original, std::hash<std::string_view>{}(original));
}

const std::string& replacement_for(Redactor& r, std::string_view original, std::uint64_t hash) {
  ++r.occurrences_;
  if (const auto slot = r.find(original, hash)) return r.values_[*slot].replacement;

  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t n = r.values_.size() >= kMax ? kMax : static_cast<std::uint32_t>(r.values_.size() + 1);

  std::optional<std::string> replacement;
  if (r.context_->partial_mask) {
    if (r.kind_ == PiiKind::Card || r.kind_ == PiiKind::FinAccount) replacement = partial_mask(original, '*');
    if (r.kind_ == PiiKind::Ssn) replacement = partial_mask(original, 'X');
  }
  if (!replacement && r.context_->pseudonymize) replacement = pseudonym(r.kind_, n - 1);
  if (!replacement) replacement = token(r.kind_, n);

  if (r.values_.size() == r.values_.capacity()) {
    // Grown by hand, so a large list of values lands on huge pages (a text
    // of 100 MB holds hundreds of thousands; the first touch of their pages
    // cost more than filling them).
    FindingList grown;
    grown.reserve(r.values_.empty() ? 16 : 2 * r.values_.size());
    advise_huge_pages(grown.data(), grown.capacity() * sizeof(PiiFinding));
    std::move(r.values_.begin(), r.values_.end(), std::back_inserter(grown));
    r.values_.swap(grown);
  }
  r.values_.push_back(PiiFinding{std::string(code_of(r.kind_)), n, std::string(original), std::move(*replacement)});
  r.insert(hash, r.values_.size() - 1);
  return r.values_.back().replacement;
}

FindingList collect_findings(Redactor&& r) {
  r.table_ = {};  // its memory goes now, not with the Redactor
  return std::move(r.values_);
}

}  // namespace pellorin
