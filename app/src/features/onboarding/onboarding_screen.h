// OnboardingScreen: the introduction shown on first launch (by the home
// gate) and again from the settings (route "/onboarding"): what the
// application removes, the formats it reads, its privacy promises and the
// four steps of its use.
//
// "Skip" and "Get started" both finish: the onboarding status becomes
// completed and is stored; when the screen was opened as a route
// (`popOnFinish`) it then closes itself. From the home gate nothing more is
// needed: the gate follows the status. GUI thread only.
#pragma once

#include <QWidget>

namespace pellorin {

class ProviderScope;

class OnboardingScreen final : public QWidget {
  Q_OBJECT
 public:
  OnboardingScreen(ProviderScope& scope, bool popOnFinish, QWidget* parent = nullptr);

  [[nodiscard]] bool popOnFinish() const { return popOnFinish_; }

 private:
  void finish();

  ProviderScope& scope_;
  bool popOnFinish_;
};

}  // namespace pellorin
