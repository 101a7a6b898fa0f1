#include <QTimer>

#include "core/screens/onboarding/onboarding_status.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {

OnboardingController::OnboardingController(std::function<PreferencesService*()> preferences)
    : StateNotifier<OnboardingStatus>(OnboardingStatus::loading), preferences_(std::move(preferences)) {
  // Read after the first frame is set up, so the gate shows its placeholder
  // rather than blocking its construction on the preference store.
  QTimer::singleShot(0, this, &OnboardingController::loadSaved);
}

void OnboardingController::loadSaved() {
  PreferencesService* prefs = preferences_ ? preferences_() : nullptr;
  bool done = false;
  if (prefs != nullptr) {
    const QVariant v = prefs->value(QString::fromLatin1(kCompletedKey));
    done = v.typeId() == QMetaType::Bool && v.toBool();
  }
  // complete() may have come first; it must stay.
  if (value() == OnboardingStatus::loading) setState(done ? OnboardingStatus::completed : OnboardingStatus::needed);
}

void OnboardingController::complete() {
  setState(OnboardingStatus::completed);
  if (PreferencesService* prefs = preferences_ ? preferences_() : nullptr) {
    prefs->setValue(QString::fromLatin1(kCompletedKey), true);
  }
}

const Provider<OnboardingController> onboardingStatusProvider{
    "onboardingStatusProvider", [](ProviderScope&) {
      return std::make_shared<OnboardingController>([] { return PlatformServices::instance().preferences(); });
    }};

}  // namespace pellorin
