/*
 * Defines the onboarding status provider, whose factory creates a state that starts at completed.
 */
#include "features/onboarding/onboarding_status.h"

namespace pellorin {

const Provider<State<OnboardingStatus>> onboardingStatusProvider{
    "onboardingStatusProvider",
    [](ProviderScope&) { return std::make_shared<State<OnboardingStatus>>(OnboardingStatus::completed); }};

}  // namespace pellorin
