#include "pii/redactor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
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
      if (value(slot).original == original) return slot;
    }
  }
}

void Redactor::insert(std::uint64_t hash, std::size_t slot) {
  // Kept at most half full; growing re-files every value by its hash.
  if (2 * (count_ + 1) > table_.size()) {
    decltype(table_) grown(table_.empty() ? 64 : 2 * table_.size(), 0);
    const std::size_t mask = grown.size() - 1;
    for (std::size_t k = 0; k < count_; ++k) {
      if (k == slot) continue;
      const std::uint64_t h = std::hash<std::string_view>{}(value(k).original);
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

PiiFinding& Redactor::add(PiiFinding&& finding) {
  if (chunks_.empty() || chunks_.back().size() == kChunk) {
    // The first chunk is sized to what most texts need; the next ones in
    // full, once the text has shown it holds many values.
    chunks_.emplace_back().reserve(chunks_.empty() ? 16 : kChunk);
  } else if (chunks_.back().size() == chunks_.back().capacity()) {
    chunks_.back().reserve(std::min(kChunk, 4 * chunks_.back().capacity()));
  }
  ++count_;
  return chunks_.back().emplace_back(std::move(finding));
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
  if (const auto slot = r.find(original, hash)) return r.value(*slot).replacement;

  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t n = r.count_ >= kMax ? kMax : static_cast<std::uint32_t>(r.count_ + 1);

  std::optional<std::string> replacement;
  if (r.context_->partial_mask) {
    if (r.kind_ == PiiKind::Card || r.kind_ == PiiKind::FinAccount) replacement = partial_mask(original, '*');
    if (r.kind_ == PiiKind::Ssn) replacement = partial_mask(original, 'X');
  }
  if (!replacement && r.context_->pseudonymize) replacement = pseudonym(r.kind_, n - 1);
  if (!replacement) replacement = token(r.kind_, n);

  PiiFinding& added = r.add(PiiFinding{std::string(code_of(r.kind_)), n, std::string(original), std::move(*replacement)});
  r.insert(hash, r.count_ - 1);
  return added.replacement;
}

FindingList collect_findings(Redactor&& r) {
  r.table_ = {};  // its memory goes now, not with the Redactor
  if (r.chunks_.size() == 1) return std::move(r.chunks_.front());
  FindingList out;
  out.reserve(r.count_);
  for (FindingList& chunk : r.chunks_) {
    std::move(chunk.begin(), chunk.end(), std::back_inserter(out));
    chunk = {};
  }
  return out;
}

void append_findings(Redactor&& r, std::vector<PiiFinding>& to) {
  r.table_ = {};
  to.reserve(to.size() + r.count_);
  for (FindingList& chunk : r.chunks_) {
    std::move(chunk.begin(), chunk.end(), std::back_inserter(to));
    chunk = {};  // each chunk's memory goes as soon as it is moved
  }
}

}  // namespace pellorin
