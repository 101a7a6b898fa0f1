// SanitizationProfile and ProfilePreset: the named option sets (standard,
// legal, developer, gdpr) that the inspector offers over SanitizeConfig.
//
// Constant data and pure functions; safe on any thread.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "shared/models/sanitize_config.h"

namespace pellorin {

struct ProfilePreset {
  std::uint32_t piiMask;
  bool deepScan;
  bool pseudonymize;
  bool autoChunk;
  bool wrapXml;

  // Turns PII scrubbing on and sets the preset's five fields; everything
  // else (layout, tokenizer, custom rules, budget, allowlist) is kept.
  [[nodiscard]] SanitizeConfig applyTo(const SanitizeConfig& config) const;
  [[nodiscard]] bool matches(const SanitizeConfig& config) const;
};

enum class SanitizationProfile { standard, legal, developer, gdpr };

inline constexpr std::array<SanitizationProfile, 4> kAllProfiles = {
    SanitizationProfile::standard, SanitizationProfile::legal, SanitizationProfile::developer,
    SanitizationProfile::gdpr};

[[nodiscard]] const ProfilePreset& presetOf(SanitizationProfile profile);
[[nodiscard]] SanitizeConfig applyTo(SanitizationProfile profile, const SanitizeConfig& config);
// The first profile, in declaration order, whose preset matches; none is a
// custom configuration.
[[nodiscard]] std::optional<SanitizationProfile> matchOf(const SanitizeConfig& config);
// The value name ("gdpr"), used as the stored preference value.
[[nodiscard]] QString name(SanitizationProfile profile);
[[nodiscard]] QString toString(SanitizationProfile profile);

}  // namespace pellorin
