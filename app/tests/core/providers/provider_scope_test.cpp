/*
 * Checks provider scopes. A scope builds a provider's value on its first read and keeps it, so two
 * scopes hold separate instances. A computed value recomputes from the states it watches and
 * signals only when its result changes. The effective sanitize configuration follows the user's
 * configuration, while a copy taken for a run stays fixed. The crash log service is one
 * process-wide instance seen by every scope, and a provider that reads itself while being built
 * aborts.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/providers/app_providers.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Counts how many times counterProvider's builder runs, summed over every scope. Other tests also
// build the counter, so the test that checks it resets it to 0 first.
int gBuilds = 0;
const Provider<State<int>> counterProvider{"counter", [](ProviderScope&) {
                                             ++gBuilds;
                                             return std::make_shared<State<int>>(1);
                                           }};
// Watches counterProvider through the Watcher, so reading it in a scope also builds that scope's
// counter. With the counter's initial 1, the computed value starts at 2.
const Provider<Computed<int>> doubledProvider{"doubled", [](ProviderScope& s) {
                                                return std::make_shared<Computed<int>>(
                                                    s, [](Watcher& w) { return 2 * w.watch(counterProvider); });
                                              }};

TEST(ProviderScopeTest, ValuesAreMadeOnFirstReadOncePerScope) {
  gBuilds = 0;
  ProviderScope main, popup;
  main.read(counterProvider).set(5);
  EXPECT_EQ(main.read(counterProvider).value(), 5);
  EXPECT_EQ(gBuilds, 1);
  EXPECT_EQ(popup.read(counterProvider).value(), 1) << "each window has its own instance";
  EXPECT_EQ(gBuilds, 2);
}

TEST(ProviderScopeTest, ComputedFollowsWhatItWatches) {
  ProviderScope scope;
  Computed<int>& doubled = scope.read(doubledProvider);
  EXPECT_EQ(doubled.value(), 2);
  QSignalSpy spy(&doubled, &Listenable::changed);
  scope.read(counterProvider).set(4);
  EXPECT_EQ(doubled.value(), 8);
  EXPECT_EQ(spy.count(), 1);
  scope.read(counterProvider).set(4);  // same value: nobody is told
  EXPECT_EQ(spy.count(), 1);
}

TEST(ProviderScopeTest, EffectiveConfigurationFollowsTheUsersAndARunKeepsItsCopy) {
  ProviderScope scope;
  auto& config = scope.read(sanitizeConfigProvider);
  auto& effective = scope.read(effectiveSanitizeConfigProvider);
  EXPECT_EQ(effective.value(), SanitizeConfig{});

  const SanitizeConfig copiedForARun = effective.value();
  QSignalSpy spy(&effective, &Listenable::changed);
  config.update([](const SanitizeConfig& c) { return c.copyWith({.pseudonymize = true}); });
  EXPECT_TRUE(effective.value().pseudonymize);
  EXPECT_FALSE(copiedForARun.pseudonymize);
  EXPECT_EQ(spy.count(), 1);
}

TEST(ProviderScopeTest, CrashLogIsSharedByAllWindows) {
  ProviderScope a, b;
  EXPECT_EQ(&a.read(crashLogServiceProvider), &b.read(crashLogServiceProvider));
  EXPECT_EQ(&a.read(crashLogServiceProvider), CrashLogService::processInstance().get());
}

// Declared ahead so that gLoop's builder can reach gLoop itself through a call, which closes a
// cycle: a read builds the provider, and the build reads the same provider again.
const Provider<State<int>>& loopProvider();
const Provider<State<int>> gLoop{"loop", [](ProviderScope& s) {
                                   return std::make_shared<State<int>>(s.read(loopProvider()).value());
                                 }};
const Provider<State<int>>& loopProvider() { return gLoop; }

// The scope must detect the self-dependency and abort with that message instead of recursing
// without end.
TEST(ProviderScopeDeathTest, AProviderThatReadsItselfAborts) {
  EXPECT_DEATH(
      {
        ProviderScope scope;
        (void)scope.read(gLoop);
      },
      "depends on itself");
}

}  // namespace
}  // namespace pellorin
