/*
 * Covers AppEngine and runApp. Popup mode depends only on the first launch argument. Each engine
 * has its own channel registry, reached through its scope. runApp installs either a PellorinApp or
 * an InstantSanitizePopupApp as the window's central widget, depending on the engine, and the
 * sweep of stale OCR files runs once per process, however many engines run.
 */
#include "pellorin/app/run_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include "core/channels/method_channel_registry.h"
#include "core/channels/window_channels.h"
#include "pellorin/app/app_engine.h"
#include "shell/pellorin_app.h"
#include "shell/startup_hooks.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

// The mode needs an exact, case-sensitive "multi_window" in the first position: later positions,
// upper case and an empty string all stay non-popup.
TEST(PopupMode, FollowsTheFirstLaunchArgument) {
  struct Row {
    QStringList arguments;
    bool popup;
  };
  const Row rows[] = {
      {{}, false},
      {{"multi_window"}, true},
      {{"multi_window", "{\"kind\":\"instant\"}"}, true},
      {{"--verbose", "multi_window"}, false},
      {{"MULTI_WINDOW"}, false},
      {{""}, false},
  };
  for (const Row& row : rows) {
    AppEngine engine(row.arguments);
    EXPECT_EQ(engine.isPopup(), row.popup) << row.arguments.join(' ').toStdString();
  }
}

TEST(AppEngine, EachWindowHasItsOwnChannelsSoThePopupSeesNoHostHandlers) {
  AppEngine mainEngine(QStringList{});
  AppEngine popupEngine(QStringList{"multi_window", "x"});
  // The handler goes on the main engine's host side only, and the popup's registry is then checked
  // for it.
  mainEngine.channels().setMethodCallHandler(QStringLiteral("com.pellorin/ocr"), ChannelSide::host,
                                             [](const MethodCall&, MethodReply reply) { reply.success(); });
  EXPECT_EQ(&mainEngine.scope().read(windowChannelsProvider), &mainEngine.channels());
  EXPECT_EQ(&popupEngine.scope().read(windowChannelsProvider), &popupEngine.channels());
  EXPECT_TRUE(mainEngine.channels().hasMethodCallHandler(QStringLiteral("com.pellorin/ocr"), ChannelSide::host));
  EXPECT_FALSE(popupEngine.channels().hasMethodCallHandler(QStringLiteral("com.pellorin/ocr"), ChannelSide::host));
  // AppEngine::of maps a scope back to the engine that owns it.
  EXPECT_EQ(AppEngine::of(mainEngine.scope()), &mainEngine);
}

TEST(RunApp, BuildsTheRootForTheEngineKindAndSweepsOncePerProcess) {
  testing::FakePlatform platform;
  int sweeps = 0;
  // The hooks are shared process state, so they are copied and restored at the end. The counting
  // lambda captures a local that must not outlive this test.
  const StartupHooks saved = StartupHooks::current();
  StartupHooks::current().sweepStaleOcrFiles = [&] { ++sweeps; };

  AppEngine mainEngine(QStringList{});
  QMainWindow mainWindow;
  runApp(mainEngine, mainWindow);
  EXPECT_NE(qobject_cast<PellorinApp*>(mainWindow.centralWidget()), nullptr);

  AppEngine popupEngine(QStringList{"multi_window", "x"});
  QMainWindow popupWindow;
  runApp(popupEngine, popupWindow);
  EXPECT_NE(qobject_cast<InstantSanitizePopupApp*>(popupWindow.centralWidget()), nullptr);

  // Both engines ran the entry; the process's temporary folder is swept once.
  EXPECT_EQ(sweeps, 1);
  StartupHooks::current() = saved;
}

}  // namespace
}  // namespace pellorin
