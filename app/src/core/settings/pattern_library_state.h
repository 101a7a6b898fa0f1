// PatternLibraryState: the user's pattern-library overrides, catalogue bit
// values forced on (`enabled`) or off (`disabled`) over whatever mask a
// profile sets.
//
// Stored as compact JSON, "enabled" first, each array sorted ascending:
//   {"enabled":[65536],"disabled":[32]}
// decode() accepts only that shape (every element a whole number that fits
// a 32-bit mask; absent or null arrays are empty); anything else decodes
// to the empty state, never a partial one.
//
// Immutable value; copy freely between threads.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <set>

namespace pellorin {

struct PatternLibraryState {
  std::set<std::uint32_t> enabled;
  std::set<std::uint32_t> disabled;

  // mask | every enabled value, then & ~ every disabled value: a value in
  // both sets ends up cleared.
  [[nodiscard]] std::uint32_t composeMask(std::uint32_t mask) const;

  // `bit` forced on (moved to `enabled`) or off (moved to `disabled`).
  [[nodiscard]] PatternLibraryState withOverride(std::uint32_t bit, bool on) const;

  [[nodiscard]] QString encode() const;
  [[nodiscard]] static PatternLibraryState decode(const std::optional<QString>& stored);

  bool operator==(const PatternLibraryState&) const = default;
};

}  // namespace pellorin
