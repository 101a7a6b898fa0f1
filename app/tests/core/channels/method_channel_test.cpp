/*
 * Tests a method channel pair: an app side and a host side on one MethodChannelRegistry, where
 * invokeMethod on one side returns a QFuture that the handler set on the other side answers. Each
 * test awaits that future and compares the MethodResult with the expected one. The cases cover
 * values, errors, the first of several answers winning, exceptions turned into failures,
 * "no_reply" for a dropped reply, and notImplemented when no handler is registered for that
 * channel and side. They also check that handlers run later on the registry's thread, that
 * destroying the registry still finishes pending calls, and that bindWindowChannels ties a
 * ProviderScope to one registry.
 */
#include <QThread>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/channels/method_channel.h"
#include "core/channels/window_channels.h"
#include "support/await_future.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using pellorin::testing::await;

// The "reply dropped" case expects a message that includes this name, so renaming the channel
// means changing that string too.
const QString kChannel = QStringLiteral("com.pellorin/test");

// One case: how the host's handler answers, and what the caller must see.
struct AnswerCase {
  const char* name;
  std::function<void(const MethodCall&, MethodReply)> handler;
  MethodResult expected;
};

// Both sides share one registry and one channel name, which is what lets a call from app reach the
// handler set on host.
class MethodChannelTest : public ::testing::Test {
 protected:
  MethodChannelRegistry registry;
  MethodChannel app{kChannel, &registry, ChannelSide::app};
  MethodChannel host{kChannel, &registry, ChannelSide::host};
};

// Every call sends {"x": 41}, so the "value" case answers 41 + 1 = 42. A copied MethodReply may
// still answer from a worker thread, only the first answer counts, and a throw after an answer
// changes nothing.
TEST_F(MethodChannelTest, EveryKindOfAnswerReachesTheCaller) {
  const AnswerCase cases[] = {
      {"value", [](const MethodCall& c, MethodReply r) { r.success(c.arguments.toMap().value("x").toInt() + 1); },
       MethodResult::success(42)},
      {"null value", [](const MethodCall&, MethodReply r) { r.success(); }, MethodResult::success()},
      {"error", [](const MethodCall&, MethodReply r) { r.error("args", "bad", QVariantList{1}); },
       MethodResult::failure("args", "bad", QVariantList{1})},
      {"not implemented", [](const MethodCall&, MethodReply r) { r.notImplemented(); }, MethodResult::notImplemented()},
      {"answer from a worker thread",
       [](const MethodCall&, MethodReply r) { (void)QtConcurrent::run([r] { r.success(QStringLiteral("late")); }); },
       MethodResult::success(QStringLiteral("late"))},
      {"first of two answers", [](const MethodCall&, MethodReply r) { r.success(1); r.success(2); },
       MethodResult::success(1)},
      {"handler throws", [](const MethodCall&, MethodReply) { throw std::runtime_error("boom"); },
       MethodResult::failure("error", "boom")},
      {"handler answers, then throws", [](const MethodCall&, MethodReply r) { r.success(7); throw std::runtime_error("x"); },
       MethodResult::success(7)},
      {"reply dropped without an answer", [](const MethodCall&, MethodReply) {},
       MethodResult::failure("no_reply", "m on com.pellorin/test was dropped without an answer")},
  };
  // Each case replaces the host handler on the same fixture, so no earlier case's handler answers
  // a later call.
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.setMethodCallHandler(c.handler);
    const auto result = await(app.invokeMethod(QStringLiteral("m"), QVariantMap{{"x", 41}}));
    // Stops the case before *result is dereferenced when await yields nothing.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.expected);
  }
}

TEST_F(MethodChannelTest, NoHandlerMeansNotImplemented) {
  EXPECT_EQ(await(app.invokeMethod(QStringLiteral("m"))), MethodResult::notImplemented());
  host.setMethodCallHandler([](const MethodCall&, MethodReply r) { r.success(1); });
  EXPECT_TRUE(registry.hasMethodCallHandler(kChannel, ChannelSide::host));
  // An empty function removes the handler, and the registry then reports none for this side.
  host.setMethodCallHandler({});
  EXPECT_FALSE(registry.hasMethodCallHandler(kChannel, ChannelSide::host));
  EXPECT_EQ(await(app.invokeMethod(QStringLiteral("m"))), MethodResult::notImplemented());
  // Another channel's handler does not answer this one.
  MethodChannel(QStringLiteral("other"), &registry, ChannelSide::host)
      .setMethodCallHandler([](const MethodCall&, MethodReply r) { r.success(1); });
  // The temporary channel registers under a different name, so this call still finds no handler.
  EXPECT_EQ(await(app.invokeMethod(QStringLiteral("m"))), MethodResult::notImplemented());
}

TEST_F(MethodChannelTest, EachSideAnswersTheOthersCalls) {
  app.setMethodCallHandler([](const MethodCall& c, MethodReply r) { r.success(QStringLiteral("app got ") + c.method); });
  host.setMethodCallHandler([](const MethodCall& c, MethodReply r) { r.success(QStringLiteral("host got ") + c.method); });
  EXPECT_EQ(await(app.invokeMethod(QStringLiteral("a"))), MethodResult::success(QStringLiteral("host got a")));
  EXPECT_EQ(await(host.invokeMethod(QStringLiteral("b"))), MethodResult::success(QStringLiteral("app got b")));
}

TEST_F(MethodChannelTest, HandlerRunsLaterAndAnswersArriveOnTheRegistrysThread) {
  bool handled = false;
  // handled is read right after invokeMethod; if it were already true, the handler would have run
  // inside the call.
  host.setMethodCallHandler([&](const MethodCall&, MethodReply r) {
    handled = true;
    EXPECT_EQ(QThread::currentThread(), registry.thread());
    r.success();
  });
  // Atomic because the continuation writes it on the thread that finished the future, while the
  // test reads it.
  std::atomic<QThread*> answeredOn = nullptr;
  // A continuation without a context runs where the future was finished.
  QFuture<MethodResult> f = app.invokeMethod(QStringLiteral("m")).then([&](const MethodResult& r) {
    answeredOn = QThread::currentThread();
    return r;
  });
  EXPECT_FALSE(handled) << "the handler ran inside invokeMethod";
  ASSERT_TRUE(await(f));
  EXPECT_EQ(answeredOn.load(), registry.thread());

  // Calls from worker threads are served on the registry's thread too.
  QFuture<MethodResult> fromWorker =
      QtConcurrent::run([this] { return app.invokeMethod(QStringLiteral("w")); }).unwrap();
  // The worker returns the inner future, and unwrap flattens QFuture<QFuture<MethodResult>> so
  // that await sees the handler's answer.
  EXPECT_EQ(await(fromWorker), MethodResult::success());
}

TEST(MethodChannelLifetime, CallersHearBackWhenTheRegistryGoes) {
  auto registry = std::make_unique<MethodChannelRegistry>();
  MethodChannel app(kChannel, registry.get(), ChannelSide::app);
  std::optional<MethodReply> kept;
  MethodChannel(kChannel, registry.get(), ChannelSide::host)
      .setMethodCallHandler([&](const MethodCall&, MethodReply r) { kept = r; });
  QFuture<MethodResult> pending = app.invokeMethod(QStringLiteral("m"));
  // Dispatch is deferred, so the test waits until the handler has actually stored its reply.
  ASSERT_TRUE(pellorin::testing::spinUntil([&] { return kept.has_value(); }));
  QFuture<MethodResult> queued = app.invokeMethod(QStringLiteral("never dispatched"));
  // Destroying the registry must finish the queued call with "no_reply", since its handler will
  // never run.
  registry.reset();
  // The late answer of a handler whose window is gone finishes in place.
  kept->success(5);
  // Checked without await: answering after the registry is gone must finish the future at once,
  // with no event loop involved.
  ASSERT_TRUE(pending.isFinished());
  EXPECT_EQ(pending.result(), MethodResult::success(5));
  ASSERT_TRUE(queued.isFinished());
  EXPECT_EQ(queued.result().error().code, QStringLiteral("no_reply"));
  // A channel of a window that is gone: not implemented.
  EXPECT_EQ(await(app.invokeMethod(QStringLiteral("m"))), MethodResult::notImplemented());
}

TEST(WindowChannels, OnlyTheWindowTheHostAttachedToHasTheHandler) {
  MethodChannelRegistry mainWindow;
  MethodChannel(kChannel, &mainWindow, ChannelSide::host)
      .setMethodCallHandler([](const MethodCall&, MethodReply r) { r.success(QStringLiteral("main")); });
  ProviderScope mainScope;
  bindWindowChannels(mainScope, &mainWindow);
  ProviderScope popupScope;  // the host attached nothing to this window

  EXPECT_EQ(&mainScope.read(windowChannelsProvider), &mainWindow);
  // Builds an app-side channel on whichever registry the scope's provider yields; for the unbound
  // popup scope, that registry has no handler for kChannel.
  const auto call = [](ProviderScope& scope) {
    return await(MethodChannel(kChannel, &scope.read(windowChannelsProvider), ChannelSide::app)
                     .invokeMethod(QStringLiteral("m")));
  };
  EXPECT_EQ(call(mainScope), MethodResult::success(QStringLiteral("main")));
  EXPECT_EQ(call(popupScope), MethodResult::notImplemented());
}

}  // namespace
}  // namespace pellorin
