// SanitizeProfileController: the profile chosen with the inspector's chips,
// remembered under "com.pellorin.sanitize_profile".
//
// select() applies the profile's preset to the user's configuration and
// stores its name. At construction the saved profile (if any) is applied the
// same way, followed by the pattern-library overrides; the load is
// synchronous, so it can never land after a selection the user makes.
// Custom changes made with the switches are not saved here; the chips
// follow the configuration (matchOf), not this state. The name is kept in
// the platform's preferences; without them nothing is loaded or saved.
//
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/providers/state.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_profile.h"

namespace pellorin {

inline constexpr const char* kSanitizeProfileKey = "com.pellorin.sanitize_profile";

class SanitizeProfileController final : public StateNotifier<std::optional<SanitizationProfile>> {
 public:
  // `applyPatternOverrides` sets the pattern library's stored choices on a
  // configuration; none leaves the preset's mask as it is.
  explicit SanitizeProfileController(State<SanitizeConfig>& config,
                                     std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides = {});

  void select(SanitizationProfile profile);

 private:
  void loadSaved();

  State<SanitizeConfig>& config_;
  std::function<SanitizeConfig(const SanitizeConfig&)> applyPatternOverrides_;
};

// "Standard", "Legal", "Developer", "EU/GDPR".
[[nodiscard]] QString profileDisplayName(SanitizationProfile profile);
// `findsNames`: whether this build's engine has a name model.
[[nodiscard]] QString profileDescription(SanitizationProfile profile, bool findsNames);

}  // namespace pellorin
