// SanitizeProfileController: the profile chosen with the inspector's chips,
// remembered under "com.pellorin.sanitize_profile".
//
// select() applies the profile's preset to the user's configuration and
// stores its name. At construction the saved profile (if any) is applied the
// same way, followed by the pattern-library overrides; the load is
// synchronous, so it can never land after a selection the user makes.
// Custom changes made with the switches are not saved here; the chips
// follow the configuration (matchOf), not this state.
//
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/providers/state.h"
#include "features/inspector/preference_store.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_profile.h"

namespace pellorin {

inline constexpr const char* kSanitizeProfileKey = "com.pellorin.sanitize_profile";

class SanitizeProfileController final : public StateNotifier<std::optional<SanitizationProfile>> {
 public:
  // `applyPatternOverrides` sets the pattern library's stored choices on a
  // configuration; none leaves the preset's mask as it is.
  SanitizeProfileController(State<SanitizeConfig>& config, std::shared_ptr<PreferenceStore> preferences,
                            std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides = {});

  void select(SanitizationProfile profile);

 private:
  void loadSaved();

  State<SanitizeConfig>& config_;
  std::shared_ptr<PreferenceStore> preferences_;
  std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides_;
};

// "Standard", "Legal", "Developer", "EU/GDPR".
[[nodiscard]] QString profileDisplayName(SanitizationProfile profile);
[[nodiscard]] QString profileDescription(SanitizationProfile profile);

}  // namespace pellorin
