// The onboarding status the home gate and the menu bar follow, and its one
// writer, OnboardingController (the notifier of onboardingStatusProvider).
//
// The status starts `loading`; the stored bool
// "com.pellorin.onboarding_completed" is read on the next turn of the event
// loop: true gives `completed`; false, absent, a value of another type or no
// preferences service give `needed`. complete() sets `completed` at once and
// stores true; a read that finishes later never undoes it. `completed` is
// final for the run.
//
// GUI thread only.
#pragma once

#include <functional>

#include "core/providers/provider_scope.h"
#include "core/providers/state.h"

namespace pellorin {

class PreferencesService;

enum class OnboardingStatus { loading, needed, completed };

class OnboardingController final : public StateNotifier<OnboardingStatus> {
 public:
  static constexpr const char* kCompletedKey = "com.pellorin.onboarding_completed";

  // `preferences` is asked at each read and write; null means none.
  explicit OnboardingController(std::function<PreferencesService*()> preferences);

  // Marks onboarding done for this run and remembers it for the next.
  void complete();

  // Shows a status without touching the stored flag: screenshot scenes and
  // tests of the views that follow the status.
  void showStatusForTesting(OnboardingStatus status) { setState(status); }

 private:
  void loadSaved();

  std::function<PreferencesService*()> preferences_;
};

extern const Provider<OnboardingController> onboardingStatusProvider;

}  // namespace pellorin
