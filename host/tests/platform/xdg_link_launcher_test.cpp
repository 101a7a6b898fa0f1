#include "platform/xdg_link_launcher.h"

#include <gtest/gtest.h>

#include "platform/fake_command_runner.h"

namespace pellorin::host {
namespace {

using testing::FakeCommandRunner;

TEST(XdgLinkLauncher, AScemeHasAHandlerOnlyWhenXdgMimeNamesADesktopEntry) {
  struct Row {
    CommandResult result;
    bool handler;
  };
  const Row rows[] = {
      {{CommandResult::Status::exited, 0, "claude-desktop.desktop\n"}, true},
      {{CommandResult::Status::exited, 0, "\n"}, false},    // nothing registered
      {{CommandResult::Status::exited, 0, ""}, false},
      {{CommandResult::Status::exited, 4, "x.desktop"}, false},
      {{CommandResult::Status::failedToStart, -1, {}}, false},  // xdg-utils missing
      {{CommandResult::Status::stillRunning, -1, {}}, false},
  };
  for (const Row& row : rows) {
    auto runner = std::make_shared<FakeCommandRunner>();
    runner->result = row.result;
    XdgLinkLauncher launcher(runner, [](const QUrl&) { return true; });
    EXPECT_EQ(launcher.hasHandler("claude"), row.handler) << row.result.output.toStdString();
    ASSERT_EQ(runner->calls.size(), 1);
    EXPECT_EQ(runner->calls[0].program, "xdg-mime");
    EXPECT_EQ(runner->calls[0].arguments, (QStringList{"query", "default", "x-scheme-handler/claude"}));
  }
}

TEST(XdgLinkLauncher, AsksNothingForASchemeThatIsNotPlain) {
  auto runner = std::make_shared<FakeCommandRunner>();
  XdgLinkLauncher launcher(runner, [](const QUrl&) { return true; });
  EXPECT_FALSE(launcher.hasHandler("claude; rm -rf ~"));
  EXPECT_FALSE(launcher.hasHandler(""));
  EXPECT_TRUE(runner->calls.isEmpty());
  EXPECT_FALSE(launcher.openUrl(QUrl()));
  EXPECT_TRUE(launcher.openUrl(QUrl("https://claude.ai/new")));
}

}  // namespace
}  // namespace pellorin::host
