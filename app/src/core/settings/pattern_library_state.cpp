/*
 * Lays the two override sets over a mask and moves them to and from stored JSON text. decode
 * rebuilds both arrays with readBits and falls back to the empty state whenever the text or either
 * array is unusable.
 */
#include "core/settings/pattern_library_state.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace pellorin {
namespace {

using Json = nlohmann::ordered_json;

// An absent or null member is an empty set; anything but an array of whole
// numbers within the mask's range is a bad value (nullopt).
std::optional<std::set<std::uint32_t>> readBits(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::set<std::uint32_t>{};
  if (!it->is_array()) return std::nullopt;
  std::set<std::uint32_t> bits;
  for (const Json& element : *it) {
    // is_number_integer() is false for 2.0, which is stored as a real.
    if (!element.is_number_integer()) return std::nullopt;
    // Parsed non-negative integers are held as unsigned and negative ones as signed, so each kind
    // is read at its own width and range-checked. A value of -1 or 4294967296 spoils the whole
    // array.
    if (element.is_number_unsigned()) {
      const auto v = element.get<std::uint64_t>();
      if (v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      bits.insert(static_cast<std::uint32_t>(v));
    } else {
      const auto v = element.get<std::int64_t>();
      if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      bits.insert(static_cast<std::uint32_t>(v));
    }
  }
  return bits;
}

}  // namespace

std::uint32_t PatternLibraryState::composeMask(std::uint32_t mask) const {
  // Example: mask 0b0110 with enabled {1} and disabled {4} becomes 0b0111, then 0b0011.
  for (const std::uint32_t v : enabled) mask |= v;
  for (const std::uint32_t v : disabled) mask &= ~v;
  return mask;
}

PatternLibraryState PatternLibraryState::withOverride(std::uint32_t bit, bool on) const {
  PatternLibraryState next = *this;
  if (on) {
    next.enabled.insert(bit);
    next.disabled.erase(bit);
  } else {
    next.enabled.erase(bit);
    next.disabled.insert(bit);
  }
  return next;
}

QString PatternLibraryState::encode() const {
  Json j = Json::object();
  j["enabled"] = Json::array();
  j["disabled"] = Json::array();
  // std::set iterates in ascending order and ordered_json keeps insertion order, which gives
  // sorted arrays with "enabled" first.
  for (const std::uint32_t v : enabled) j["enabled"].push_back(v);
  for (const std::uint32_t v : disabled) j["disabled"].push_back(v);
  return QString::fromStdString(j.dump());
}

PatternLibraryState PatternLibraryState::decode(const std::optional<QString>& stored) {
  if (!stored || stored->isEmpty()) return {};
  // With exceptions off, malformed text parses to a discarded value, which is not an object.
  const Json j = Json::parse(stored->toStdString(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return {};
  auto on = readBits(j, "enabled");
  auto off = readBits(j, "disabled");
  if (!on || !off) return {};
  return PatternLibraryState{std::move(*on), std::move(*off)};
}

}  // namespace pellorin
