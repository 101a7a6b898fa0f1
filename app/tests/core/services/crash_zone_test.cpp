/*
 * Tests a crash zone that catches exceptions thrown from painting, route building and the event
 * loop, and Qt critical messages, and records each as an entry in the process's crash log service.
 * The fixture installs the zone, then sets the process-wide instance to a service over a
 * per-process file in the temp directory, clearing it before and after each test. Recording is
 * asynchronous, so each test polls with waitUntil until an entry appears and then compares
 * messages of the form "class (context): text".
 */
#include "core/services/crash_zone.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/providers/provider_scope.h"
#include "core/services/crash_log_service.h"
#include "kit/navigator.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// A view whose painting fails.
class FailingPaint : public QWidget {
 protected:
  // Throws out of the widget's paint handler, so the exception leaves Qt's event delivery.
  void paintEvent(QPaintEvent*) override { throw std::runtime_error("bad geometry"); }
};

class CrashZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // install runs first, so setProcessInstance below replaces whatever instance it set; the last
    // test shows a second install keeps the existing one.
    CrashZone::install();
    // The process id in the file name keeps concurrently running test processes off the same file.
    log = std::make_shared<CrashLogService>(QDir::tempPath() + "/pellorin-crash-zone-test-" +
                                            QString::number(QCoreApplication::applicationPid()) + ".jsonl");
    (void)log->clear();
    CrashLogService::setProcessInstance(log);
  }
  void TearDown() override { (void)log->clear(); }

  QStringList messages() const {
    QStringList out;
    for (const CrashLogEntry& e : log->entries()) out << e.message;
    return out;
  }

  std::shared_ptr<CrashLogService> log;
};

TEST_F(CrashZoneTest, AFailedPaintIsRecordedWithTheViewAsContextAndTheAppGoesOn) {
  FailingPaint view;
  view.setObjectName(QStringLiteral("resultPane"));
  view.resize(100, 100);
  view.show();
  // repaint paints at once, so the throw happens inside this call. The context reads QWidget
  // because FailingPaint declares no Q_OBJECT and so reports its base class name.
  view.repaint();
  ASSERT_TRUE(testing::waitUntil([&] { return log->hasEntries(); }));
  const CrashLogEntry e = log->entries().first();
  EXPECT_EQ(e.message, "std::runtime_error (Paint of QWidget#resultPane): bad geometry");
  ASSERT_TRUE(e.stackTrace.has_value());
  EXPECT_FALSE(e.stackTrace->isEmpty());
}

TEST_F(CrashZoneTest, AFailedRouteBuildIsRecordedAndNothingIsPushed) {
  ProviderScope scope;
  QStackedWidget stack;
  // The route's builder throws, so pushNamed must report failure and leave the stack depth at 0
  // while the error is recorded with the route name as context.
  auto* nav = new Navigator(&stack, new QLabel, {{QStringLiteral("/settings"), [](ProviderScope&) -> QWidget* {
                                                   throw std::out_of_range("no such category");
                                                 }}},
                            scope);
  EXPECT_FALSE(nav->pushNamed(QStringLiteral("/settings")));
  EXPECT_EQ(nav->depth(), 0);
  ASSERT_TRUE(testing::waitUntil([&] { return log->hasEntries(); }));
  EXPECT_EQ(messages(), QStringList{"std::out_of_range (building route /settings): no such category"});
}

TEST_F(CrashZoneTest, AnUncaughtErrorFromTheEventLoopIsRecordedWithoutContext) {
  QObject owner;
  // Thrown from a timer callback with no surrounding zone call, so the message carries no
  // parenthesised context.
  QTimer::singleShot(0, &owner, [] { throw std::logic_error("late failure"); });
  ASSERT_TRUE(testing::waitUntil([&] { return log->hasEntries(); }));
  EXPECT_EQ(messages(), QStringList{"std::logic_error: late failure"});
}

TEST_F(CrashZoneTest, QtCriticalMessagesAreToolkitErrors) {
  // Warnings are not recorded; a critical message is, prefixed with its message type.
  qWarning("just a warning");
  qCritical("renderer lost its surface");
  ASSERT_TRUE(testing::waitUntil([&] { return log->hasEntries(); }));
  // A predicate that never holds makes this a fixed 100 ms wait, giving a wrongly recorded warning
  // time to show up.
  testing::waitUntil([] { return false; }, 100);
  EXPECT_EQ(messages(), QStringList{"QtCriticalMsg: renderer lost its surface"});
}

TEST(CrashZoneMessages, NameTheClassThenTheContextThenTheText) {
  // An empty context drops the parentheses, and the text is kept even when it repeats the class
  // name.
  EXPECT_EQ(CrashZone::toolkitMessage("FlutterError", "", "x"), "FlutterError: x");
  EXPECT_EQ(CrashZone::toolkitMessage("std::bad_alloc", "Paint of QLabel", "std::bad_alloc"),
            "std::bad_alloc (Paint of QLabel): std::bad_alloc");
}

TEST(CrashZoneInstall, MakesOneServicePerProcess) {
  CrashZone::install();
  const auto first = CrashLogService::processInstance();
  // A repeated install leaves the first process instance in place.
  CrashZone::install();
  EXPECT_EQ(CrashLogService::processInstance(), first);
}

}  // namespace
}  // namespace pellorin
