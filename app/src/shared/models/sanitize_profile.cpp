/*
 * Holds the four preset constants and maps each SanitizationProfile to one of them.
 * ProfilePreset::applyTo writes exactly the fields ProfilePreset::matches compares, and no two
 * presets are equal, so matchOf(applyTo(p, c)) gives back p for any config c. Editing one of those
 * fields afterwards can make the config match another profile or none.
 */
#include "shared/models/sanitize_profile.h"

namespace pellorin {
namespace {

// The static_assert pins the combined value, so a change to any of these bit constants stops the
// build.
constexpr std::uint32_t kDeveloperMask =
    PELLORIN_PII_EMAIL | PELLORIN_PII_PHONE | PELLORIN_PII_IP | PELLORIN_PII_IPV6 | PELLORIN_PII_SECRET;
static_assert(kDeveloperMask == 155u);

// Field order is piiMask, deepScan, pseudonymize, autoChunk, wrapXml; only developer narrows the
// mask.
constexpr ProfilePreset kStandard{kDefaultPiiMask, false, false, false, false};
constexpr ProfilePreset kLegal{kDefaultPiiMask, true, true, false, false};
constexpr ProfilePreset kDeveloper{kDeveloperMask, false, false, true, false};
constexpr ProfilePreset kGdpr{kDefaultPiiMask, true, true, true, true};

}  // namespace

SanitizeConfig ProfilePreset::applyTo(const SanitizeConfig& config) const {
  return config.copyWith({.scrubPii = true,
                          .wrapXml = wrapXml,
                          .autoChunk = autoChunk,
                          .pseudonymize = pseudonymize,
                          .deepScan = deepScan,
                          .piiMask = piiMask});
}

bool ProfilePreset::matches(const SanitizeConfig& c) const {
  return c.scrubPii && c.piiMask == piiMask && c.deepScan == deepScan && c.pseudonymize == pseudonymize &&
         c.autoChunk == autoChunk && c.wrapXml == wrapXml;
}

const ProfilePreset& presetOf(SanitizationProfile profile) {
  switch (profile) {
    case SanitizationProfile::standard: return kStandard;
    case SanitizationProfile::legal: return kLegal;
    case SanitizationProfile::developer: return kDeveloper;
    case SanitizationProfile::gdpr: return kGdpr;
  }
  // Reached only for a value outside the enumerators, which then falls back to standard.
  return kStandard;
}

SanitizeConfig applyTo(SanitizationProfile profile, const SanitizeConfig& config) {
  return presetOf(profile).applyTo(config);
}

std::optional<SanitizationProfile> matchOf(const SanitizeConfig& config) {
  for (SanitizationProfile p : kAllProfiles)
    if (presetOf(p).matches(config)) return p;
  return std::nullopt;
}

QString name(SanitizationProfile profile) {
  switch (profile) {
    case SanitizationProfile::standard: return QStringLiteral("standard");
    case SanitizationProfile::legal: return QStringLiteral("legal");
    case SanitizationProfile::developer: return QStringLiteral("developer");
    case SanitizationProfile::gdpr: return QStringLiteral("gdpr");
  }
  return {};
}

// Gives "SanitizationProfile.gdpr" for gdpr.
QString toString(SanitizationProfile profile) { return QStringLiteral("SanitizationProfile.") + name(profile); }

}  // namespace pellorin
