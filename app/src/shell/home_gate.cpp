/*
 * Shows one page in a stacked layout, chosen by the onboarding status: a boot placeholder while
 * loading, the onboarding screen when needed, the main inspector screen when completed. follow()
 * runs at construction and on each status change. Each screen is built the first time its status
 * appears, inside a crash guard, and then kept in the stack. After the first show, a queued call
 * arms instant sanitize and drains pending shared files.
 */
#include "shell/home_gate.h"

#include <QStackedLayout>
#include <QTimer>

#include <exception>

#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/instant_sanitize/instant_sanitize_arming.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "core/services/crash_zone.h"
#include "features/inspector/inspector_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "shell/boot_placeholder.h"
#include "shell/default_inspector_host.h"

namespace pellorin {

// These are the production builders; the other constructor takes replacements, and an empty
// armInstantSanitize is skipped.
HomeGate::Builders HomeGate::defaultBuilders() {
  Builders b;
  b.mainScreen = [](ProviderScope& scope, QWidget* parent) -> QWidget* {
    return new InspectorScreen(scope, std::make_shared<DefaultInspectorHost>(scope.read(inspectorProvider)), parent);
  };
  b.onboarding = [](ProviderScope& scope, QWidget* parent) -> QWidget* {
    return new OnboardingScreen(scope, /*popOnFinish=*/false, parent);
  };
  b.armInstantSanitize = armInstantSanitize;
  return b;
}

HomeGate::HomeGate(ProviderScope& scope, QWidget* parent) : HomeGate(scope, defaultBuilders(), parent) {}

HomeGate::HomeGate(ProviderScope& scope, Builders builders, QWidget* parent)
    : QWidget(parent), scope_(scope), builders_(std::move(builders)), pages_(new QStackedLayout(this)),
      shown_(OnboardingStatus::loading) {
  setObjectName(QStringLiteral("homeGate"));
  pages_->setContentsMargins(0, 0, 0, 0);
  boot_ = new BootPlaceholder(this);
  pages_->addWidget(boot_);
  connect(&scope_.read(onboardingStatusProvider), &Listenable::changed, this, &HomeGate::follow);
  // Applies the current status at once rather than waiting for its first change.
  follow();
}

QWidget* HomeGate::currentPage() const { return pages_->currentWidget(); }

void HomeGate::follow() {
  shown_ = scope_.read(onboardingStatusProvider).value();
  QWidget* page = boot_;
  switch (shown_) {
    case OnboardingStatus::loading:
      break;
    case OnboardingStatus::needed:
      // Built at most once; a failed build leaves it null, so the placeholder stays and the next
      // follow() with this status tries again.
      if (!onboarding_) {
        CrashZone::guardToolkit(QStringLiteral("building the onboarding screen"),
                                [&] { onboarding_ = builders_.onboarding(scope_, this); });
        if (onboarding_) pages_->addWidget(onboarding_);
      }
      if (onboarding_) page = onboarding_;
      break;
    case OnboardingStatus::completed:
      if (!main_) {
        CrashZone::guardToolkit(QStringLiteral("building the main screen"),
                                [&] { main_ = builders_.mainScreen(scope_, this); });
        if (main_) pages_->addWidget(main_);
      }
      if (main_) page = main_;
      break;
  }
  pages_->setCurrentWidget(page);
}

void HomeGate::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show arms the hot key; showing again after a hide does nothing.
  if (firstFrameSeen_) return;
  firstFrameSeen_ = true;
  // The show event precedes the first paint; the queued call runs after it.
  QTimer::singleShot(0, this, &HomeGate::afterFirstFrame);
}

void HomeGate::afterFirstFrame() {
  // Standard exceptions are swallowed; anything else is recorded with the crash zone, and draining
  // runs either way.
  try {
    if (builders_.armInstantSanitize) builders_.armInstantSanitize(scope_);
  } catch (const std::exception&) {
    // Without the hot key the application still works; nothing to tell.
  } catch (...) {
    CrashZone::recordException(std::current_exception(), {}, false);
  }
  drainPending();
}

void HomeGate::drainPending() {
  // Files shared into the application from outside: this desktop offers no
  // such channel, so there is never one pending.
}

}  // namespace pellorin
