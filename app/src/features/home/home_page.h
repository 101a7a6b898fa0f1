// HomePage: the main screen the home gate shows once onboarding is
// complete. A plain welcome page until the inspector screen takes its
// place; OnboardingPlaceholder stands in for the onboarding screen.
#pragma once

#include <QWidget>

namespace pellorin {

class ProviderScope;

class HomePage : public QWidget {
  Q_OBJECT
 public:
  explicit HomePage(ProviderScope& scope, QWidget* parent = nullptr);
};

class OnboardingPlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit OnboardingPlaceholder(ProviderScope& scope, QWidget* parent = nullptr);
};

}  // namespace pellorin
