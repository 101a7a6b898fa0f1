// The onboarding status the home gate follows. Until the onboarding screen
// arrives the status reads `completed` at once.
#pragma once

#include "core/providers/provider_scope.h"

namespace pellorin {

enum class OnboardingStatus { loading, needed, completed };

extern const Provider<State<OnboardingStatus>> onboardingStatusProvider;

}  // namespace pellorin
