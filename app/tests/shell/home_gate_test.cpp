/*
 * Exercises HomeGate, which picks its page from the onboarding status: the boot placeholder while
 * loading, onboarding when needed, the main screen when completed. The fixture's builders count
 * builds and tag each page with an object name, which the tests compare against currentPage(). Its
 * arming callback can be made to throw. The tests check that screens are built once across
 * switches, that a status stuck at loading builds nothing, and that a failed arming neither
 * replaces the main screen nor writes a crash record.
 */
#include "shell/home_gate.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/providers/provider_scope.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "core/services/crash_log_service.h"
#include "core/services/crash_zone.h"
#include "shell/boot_placeholder.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// The fixture constructor stores the completed flag in the fake preferences before any test reads
// the status provider.
class HomeGateTest : public ::testing::Test {
 protected:
  // Past the introduction, as on every launch after the first.
  HomeGateTest() { platform.preferences->values.insert(QStringLiteral("com.pellorin.onboarding_completed"), true); }

  // Each builder parents its QLabel to the widget it is given, and the object name is how the
  // tests tell the pages apart.
  HomeGate::Builders countingBuilders() {
    HomeGate::Builders b;
    b.mainScreen = [this](ProviderScope&, QWidget* parent) {
      ++mainBuilt;
      auto* w = new QLabel(QStringLiteral("main"), parent);
      w->setObjectName(QStringLiteral("fakeMain"));
      return w;
    };
    b.onboarding = [this](ProviderScope&, QWidget* parent) {
      ++onboardingBuilt;
      auto* w = new QLabel(QStringLiteral("onboarding"), parent);
      w->setObjectName(QStringLiteral("fakeOnboarding"));
      return w;
    };
    // Each call counts, even one that throws, so a test can wait for the attempt itself.
    b.armInstantSanitize = [this](ProviderScope&) {
      ++armed;
      if (armThrows) throw std::runtime_error("no hot key here");
    };
    return b;
  }

  testing::FakePlatform platform;
  ProviderScope scope;
  int mainBuilt = 0;
  int onboardingBuilt = 0;
  int armed = 0;
  bool armThrows = false;
};

TEST_F(HomeGateTest, ShowsThePageOfEachOnboardingStatus) {
  struct Row {
    OnboardingStatus status;
    const char* page;
  };
  const Row rows[] = {
      {OnboardingStatus::loading, "bootPlaceholder"},
      {OnboardingStatus::needed, "fakeOnboarding"},
      {OnboardingStatus::completed, "fakeMain"},
      {OnboardingStatus::loading, "bootPlaceholder"},
  };
  // The notifier comes from the same scope the gate reads. Forcing loading before the gate exists
  // makes it start on the placeholder before the rows drive it.
  auto& status = scope.read(onboardingStatusProvider);
  status.showStatusForTesting(OnboardingStatus::loading);
  HomeGate gate(scope, countingBuilders());
  for (const Row& row : rows) {
    status.showStatusForTesting(row.status);
    ASSERT_NE(gate.currentPage(), nullptr);
    EXPECT_EQ(gate.currentPage()->objectName(), row.page);
  }
  // Switching back and forth builds each screen once.
  EXPECT_EQ(mainBuilt, 1);
  EXPECT_EQ(onboardingBuilt, 1);
}

TEST_F(HomeGateTest, AStatusThatStaysLoadingShowsOnlyThePlaceholder) {
  // The stored flag is read first, so nothing moves the status on afterwards.
  scope.read(onboardingStatusProvider);
  // Serving events here lets the stored-flag read settle first, so the forced loading status below
  // is the last word.
  QCoreApplication::processEvents();
  scope.read(onboardingStatusProvider).showStatusForTesting(OnboardingStatus::loading);
  HomeGate gate(scope, countingBuilders());
  gate.show();
  QCoreApplication::processEvents();
  EXPECT_NE(qobject_cast<BootPlaceholder*>(gate.currentPage()), nullptr);
  EXPECT_EQ(mainBuilt + onboardingBuilt, 0);
}

// The crash zone is installed and the process log is pointed at a per-process temporary file, so
// any record caused by the throwing arm would show up. The file is cleared before and after.
TEST_F(HomeGateTest, ArmingFailureLeavesTheMainScreenAndTheCrashLogAlone) {
  CrashZone::install();
  auto log = std::make_shared<CrashLogService>(QDir::tempPath() + "/pellorin-gate-test-" +
                                               QString::number(QCoreApplication::applicationPid()) + ".jsonl");
  (void)log->clear();
  CrashLogService::setProcessInstance(log);
  armThrows = true;
  HomeGate gate(scope, countingBuilders());
  gate.show();
  // ASSERT stops the test if arming never happens within waitUntil's default 5000 ms.
  ASSERT_TRUE(testing::waitUntil([&] { return armed == 1; }));
  EXPECT_EQ(gate.currentPage()->objectName(), "fakeMain");
  // The predicate never holds, so this always waits the full 200 ms, and its false result is
  // ignored on purpose.
  testing::waitUntil([] { return false; }, 200);  // a record would land by now
  EXPECT_FALSE(log->hasEntries());
  (void)log->clear();
}

}  // namespace
}  // namespace pellorin
