// Onboarding: the two finishing buttons from the home gate and as the
// replayed route, and the gate's first launch.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/bridge/ffi_bridge.h"
#include "core/providers/app_providers.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "features/onboarding/onboarding_screen.h"
#include "shell/home_gate.h"
#include "kit/navigator.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

const QString kKey = QStringLiteral("com.pellorin.onboarding_completed");

class OnboardingScreenTest : public ::testing::TestWithParam<const char*> {
 protected:
  void click(QWidget* root) {
    if (QLatin1String(GetParam()) == QLatin1String("Enter")) {
      // Enter anywhere on the page presses the default button.
      QWidget* window = root->window();
      window->show();
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      QTest::keyClick(root, Qt::Key_Return);
      testing::drainEvents();
      return;
    }
    auto* button = root->findChild<QPushButton*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(button, nullptr);
    button->click();
    testing::drainEvents();
  }

  testing::FakePlatform platform;
  ProviderScope scope;
};

// First launch: the placeholder, then onboarding; the button leads to the
// main screen and stores true.
TEST_P(OnboardingScreenTest, FromTheGateTheButtonLeadsToTheMainScreen) {
  HomeGate::Builders builders = HomeGate::defaultBuilders();
  builders.mainScreen = [](ProviderScope&, QWidget* parent) -> QWidget* {
    auto* w = new QLabel(QStringLiteral("main"), parent);
    w->setObjectName(QStringLiteral("fakeMain"));
    return w;
  };
  HomeGate gate(scope, builders);
  EXPECT_EQ(gate.currentPage()->objectName(), QStringLiteral("bootPlaceholder"));
  testing::drainEvents();
  ASSERT_EQ(gate.currentPage()->objectName(), QStringLiteral("onboardingScreen"));
  click(gate.currentPage());
  EXPECT_EQ(gate.currentPage()->objectName(), QStringLiteral("fakeMain"));
  EXPECT_EQ(platform.preferences->values.value(kKey), QVariant(true));
}

// Replayed from the settings: the button closes the screen and returns to
// the page below it; the stored value stays true.
TEST_P(OnboardingScreenTest, AsARouteTheButtonReturnsToThePageBelow) {
  platform.preferences->values.insert(kKey, true);
  auto* stack = new QStackedWidget;
  std::unique_ptr<QStackedWidget> owner(stack);
  QList<UIRoute> routes{
      {QStringLiteral("/settings"), [](ProviderScope&) -> QWidget* { return new QLabel(QStringLiteral("settings")); }},
      {QStringLiteral("/onboarding"), [](ProviderScope& s) -> QWidget* { return new OnboardingScreen(s, true); }}};
  auto* navigator = new Navigator(stack, new QLabel(QStringLiteral("home")), routes, scope);
  scope.read(onboardingStatusProvider);
  testing::drainEvents();
  ASSERT_EQ(scope.read(onboardingStatusProvider).value(), OnboardingStatus::completed);
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/settings")));
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/onboarding")));
  click(navigator->currentPage());
  EXPECT_EQ(navigator->currentPath(), QStringLiteral("/settings"));
  EXPECT_EQ(scope.read(onboardingStatusProvider).value(), OnboardingStatus::completed);
  EXPECT_EQ(platform.preferences->values.value(kKey), QVariant(true));
}

INSTANTIATE_TEST_SUITE_P(Buttons, OnboardingScreenTest, ::testing::Values("onboardingSkip", "onboardingGetStarted", "Enter"));

// Names are promised only when the engine says it finds them.
TEST(OnboardingScreenTest, IntroPromisesNamesOnlyWithANameModel) {
  for (const bool names : {true, false}) {
    SCOPED_TRACE(names ? "with a name model" : "without one");
    testing::FakePlatform platform;
    ProviderScope scope;
    NativeBindings bindings;
    bindings.abiVersion = [] { return std::uint32_t{PELLORIN_ABI_VERSION}; };
    bindings.nerAvailable = names ? +[] { return std::uint32_t{1}; } : +[] { return std::uint32_t{0}; };
    scope.read(ffiBridgeProvider) = FfiBridge::fromBindings(bindings);
    OnboardingScreen screen(scope, false);
    auto* intro = screen.findChild<QLabel*>(QStringLiteral("onboardingIntro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->text().contains(u"names"_qs), names) << intro->text().toStdString();
  }
}

}  // namespace
}  // namespace pellorin
