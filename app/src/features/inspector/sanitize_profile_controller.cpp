/*
 * Keeps the chosen SanitizationProfile as notifier state, writes that profile's preset into the
 * shared configuration state and saves the profile's name in the preference store; the constructor
 * replays a saved name once. It also gives each profile a display name and a description.
 */
#include "features/inspector/sanitize_profile_controller.h"

namespace pellorin {

SanitizeProfileController::SanitizeProfileController(
    State<SanitizeConfig>& config, std::shared_ptr<PreferenceStore> preferences,
    std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides)
    : StateNotifier<std::optional<SanitizationProfile>>(std::nullopt),
      config_(config),
      preferences_(std::move(preferences)),
      applyPatternOverrides_(std::move(applyPatternOverrides)) {
  loadSaved();
}

// The state is set before the configuration; the pattern overrides are not applied on this path.
// Without a store nothing is saved, and a failed write is ignored.
void SanitizeProfileController::select(SanitizationProfile profile) {
  setState(profile);
  config_.set(applyTo(profile, config_.value()));
  if (preferences_) (void)preferences_->setString(QString::fromLatin1(kSanitizeProfileKey), name(profile));
}

// The match is exact on name(); a saved name that matches no profile leaves the state none and the
// configuration untouched.
void SanitizeProfileController::loadSaved() {
  if (!preferences_) return;
  const std::optional<QString> saved = preferences_->string(QString::fromLatin1(kSanitizeProfileKey));
  if (!saved) return;
  for (SanitizationProfile profile : kAllProfiles) {
    if (name(profile) != *saved) continue;
    setState(profile);
    SanitizeConfig next = applyTo(profile, config_.value());
    if (applyPatternOverrides_) next = applyPatternOverrides_(next);
    config_.set(next);
    return;
  }
}

QString profileDisplayName(SanitizationProfile profile) {
  switch (profile) {
    case SanitizationProfile::standard:
      return QStringLiteral("Standard");
    case SanitizationProfile::legal:
      return QStringLiteral("Legal");
    case SanitizationProfile::developer:
      return QStringLiteral("Developer");
    case SanitizationProfile::gdpr:
      return QStringLiteral("EU/GDPR");
  }
  // Reached only for a value outside the listed cases, and it gives an empty string.
  return {};
}

QString profileDescription(SanitizationProfile profile) {
  switch (profile) {
    case SanitizationProfile::standard:
      return QStringLiteral("Default: every detector on, classic [TYPE_N] tokens");
    case SanitizationProfile::legal:
      return QStringLiteral("Contracts: names via Deep Scan, reversible pseudonyms, document kept whole");
    case SanitizationProfile::developer:
      return QStringLiteral("Logs & configs: API keys, secrets and IPs; structure-preserving tokens");
    case SanitizationProfile::gdpr:
      return QStringLiteral("Data minimization: all detectors incl. names, pseudonyms, chunking for AI");
  }
  return {};
}

}  // namespace pellorin
