/*
 * Keeps the chosen sanitize profile as its state and pushes that profile's preset into the shared
 * configuration state. The constructor starts with no profile and at once restores a saved name
 * from preferences; select() later overwrites the state, the configuration and the stored name
 * together. The two free functions map each profile to the text shown on its chip and to its
 * description.
 */
#include "core/screens/inspector/sanitize_profile_controller.h"

#include "pellorin/app/platform_services.h"

namespace pellorin {

SanitizeProfileController::SanitizeProfileController(
    State<SanitizeConfig>& config, std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides)
    : StateNotifier<std::optional<SanitizationProfile>>(std::nullopt),
      config_(config),
      applyPatternOverrides_(std::move(applyPatternOverrides)) {
  // Runs before the constructor returns, so the saved profile is in place before any select()
  // call.
  loadSaved();
}

void SanitizeProfileController::select(SanitizationProfile profile) {
  setState(profile);
  config_.set(applyTo(profile, config_.value()));
  // With no preferences service the selection still applies for this session but is not stored.
  if (PreferencesService* prefs = PlatformServices::instance().preferences())
    prefs->setValue(QString::fromLatin1(kSanitizeProfileKey), name(profile));
}

void SanitizeProfileController::loadSaved() {
  PreferencesService* prefs = PlatformServices::instance().preferences();
  if (!prefs) return;
  const QVariant saved = prefs->value(QString::fromLatin1(kSanitizeProfileKey));
  // An absent or non-string value leaves the state at none and the configuration untouched.
  if (saved.typeId() != QMetaType::QString) return;
  for (SanitizationProfile profile : kAllProfiles) {
    if (name(profile) != saved.toString()) continue;
    setState(profile);
    SanitizeConfig next = applyTo(profile, config_.value());
    // An empty function leaves the preset's mask as applyTo set it.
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
  return {};
}

QString profileDescription(SanitizationProfile profile, bool findsNames) {
  switch (profile) {
    case SanitizationProfile::standard:
      return QStringLiteral("Default: every detector on, classic [TYPE_N] tokens");
    case SanitizationProfile::legal:
      // `findsNames` only picks the wording: the Legal and EU/GDPR texts differ in whether they
      // say names are found.
      return findsNames ? QStringLiteral("Contracts: names via Deep Scan, reversible pseudonyms, document kept whole")
                        : QStringLiteral("Contracts: reversible pseudonyms, document kept whole (name detection is "
                                         "not included in this build)");
    case SanitizationProfile::developer:
      return QStringLiteral("Logs & configs: API keys, secrets and IPs; structure-preserving tokens");
    case SanitizationProfile::gdpr:
      return findsNames ? QStringLiteral("Data minimization: all detectors incl. names, pseudonyms, chunking for AI")
                        : QStringLiteral("Data minimization: all detectors (names not included in this build), "
                                         "pseudonyms, chunking for AI");
  }
  return {};
}

}  // namespace pellorin
