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
// Thread safety: a Redactor serves one scan at a time; scans of one call
// may hand it from thread to thread, in order, under a lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/large_block_allocator.h"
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

// One scan's findings. Large lists are mapped blocks of their own, given
// back to the system as soon as they are freed (large_block_allocator.h).
using FindingList = std::vector<PiiFinding, LargeBlockAllocator<PiiFinding>>;

class Redactor {
 public:
  Redactor(PiiKind kind, const DetectionContext& context) : kind_(kind), context_(&context) {}

  [[nodiscard]] PiiKind kind() const noexcept { return kind_; }
  [[nodiscard]] const DetectionContext& context() const noexcept { return *context_; }
  // Replaced occurrences, repeats included.
  [[nodiscard]] std::uint32_t occurrences() const noexcept { return occurrences_; }
  // Distinct values replaced so far: the findings collect_findings gives.
  [[nodiscard]] std::size_t distinct_values() const noexcept { return count_; }
  // True when the call's allowlist keeps `value` (never with an empty list).
  [[nodiscard]] bool allowlisted(std::string_view value) const;
  // The hash replacement_for() files `original` under; starts fetching its
  // slot of the table into the cache, for a call a little later.
  [[nodiscard]] std::uint64_t prefetch(std::string_view original) const noexcept;
  // The same for a hash already taken with hash_of().
  void prefetch_hash(std::uint64_t hash) const noexcept;
  // The hash replacement_for() files `original` under; needs no Redactor,
  // so a search may take it while another thread numbers values.
  [[nodiscard]] static std::uint64_t hash_of(std::string_view original) noexcept;

 private:
  friend const std::string& replacement_for(Redactor& redactor, std::string_view original, std::uint64_t hash);
  friend FindingList collect_findings(Redactor&& redactor);
  friend void append_findings(Redactor&& redactor, std::vector<PiiFinding>& to);

  // Slot of `original` in values_, or nullopt. A flat open-addressing
  // table: one compact probe per lookup instead of a walk through
  // separately allocated nodes, which matters once a large text has
  // hundreds of thousands of distinct values.
  [[nodiscard]] std::optional<std::size_t> find(std::string_view original, std::uint64_t hash) const noexcept;
  void insert(std::uint64_t hash, std::size_t slot);
  [[nodiscard]] PiiFinding& value(std::size_t slot) noexcept { return chunks_[slot / kChunk][slot % kChunk]; }
  [[nodiscard]] const PiiFinding& value(std::size_t slot) const noexcept {
    return chunks_[slot / kChunk][slot % kChunk];
  }
  // Each new value goes at the end of the last chunk.
  PiiFinding& add(PiiFinding&& finding);

  // Values are kept in chunks of this many that never move: a list grown
  // by doubling moved every value again at each step and touched twice the
  // fresh memory, in the stage that numbers blocks one after another.
  static constexpr std::size_t kChunk = 512;

  PiiKind kind_;
  const DetectionContext* context_;
  std::uint32_t occurrences_ = 0;
  std::size_t count_ = 0;
  std::vector<FindingList> chunks_;  // values in order of first replacement, so by index
  // Each entry: 0 = empty, else (values_ slot + 1) in the low 32 bits and
  // the hash's high 32 bits above, so most mismatches need no string.
  std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> table_;
};

// The replacement of `original` (token, partial mask or pseudonym), counted
// as one more occurrence. The reference stays valid until the next call.
[[nodiscard]] const std::string& replacement_for(Redactor& redactor, std::string_view original);
// The same with the hash prefetch() gave for `original`.
[[nodiscard]] const std::string& replacement_for(Redactor& redactor, std::string_view original, std::uint64_t hash);

// One finding per distinct replaced value, by index ascending.
[[nodiscard]] FindingList collect_findings(Redactor&& redactor);
// The same findings moved onto the end of `to`, with no list in between.
void append_findings(Redactor&& redactor, std::vector<PiiFinding>& to);

}  // namespace pellorin
