/*
 * Table-driven tests for XdgLinkLauncher, run through FakeCommandRunner, which records each call's
 * program and arguments and returns a preset CommandResult. hasHandler must run xdg-mime once and
 * answer true only for exit 0 with a non-blank desktop entry. openUrl must run xdg-open once with
 * the encoded URL and count exit 0 or a still-running process as opened.
 */
#include "platform/xdg_link_launcher.h"

#include <gtest/gtest.h>

#include "platform/fake_command_runner.h"

namespace pellorin::host {
namespace {

using testing::FakeCommandRunner;

// Blocks until the launcher's future has finished, so each row checks its final answer.
bool await(QFuture<bool> f) {
  f.waitForFinished();
  return f.result();
}

TEST(XdgLinkLauncher, AScemeHasAHandlerOnlyWhenXdgMimeNamesADesktopEntry) {
  struct Row {
    CommandResult result;
    bool handler;
  };
  // Only the first row answers true; a still-running xdg-mime counts as no handler, unlike
  // xdg-open in the next test.
  const Row rows[] = {
      {{CommandResult::Status::exited, 0, "claude-desktop.desktop\n"}, true},
      {{CommandResult::Status::exited, 0, "\n"}, false},    // nothing registered
      {{CommandResult::Status::exited, 0, ""}, false},
      {{CommandResult::Status::exited, 4, "x.desktop"}, false},
      {{CommandResult::Status::failedToStart, -1, {}}, false},  // xdg-utils missing
      {{CommandResult::Status::stillRunning, -1, {}}, false},
  };
  for (const Row& row : rows) {
    // A fresh runner per row keeps calls.size() at exactly this row's one call, and ASSERT_EQ
    // keeps calls[0] from being read when there is none.
    auto runner = std::make_shared<FakeCommandRunner>();
    runner->result = row.result;
    XdgLinkLauncher launcher(runner);
    EXPECT_EQ(await(launcher.hasHandler("claude")), row.handler) << row.result.output.toStdString();
    ASSERT_EQ(runner->calls.size(), 1);
    EXPECT_EQ(runner->calls[0].program, "xdg-mime");
    // The scheme is passed as the third argument with x-scheme-handler/ in front of it.
    EXPECT_EQ(runner->calls[0].arguments, (QStringList{"query", "default", "x-scheme-handler/claude"}));
  }
}

// xdg-open starting proves nothing: with no handler it exits 3 (or 4 when
// the handler fails), and only its exit status tells.
TEST(XdgLinkLauncher, AUrlOpensOnlyWhenXdgOpenReportsSuccess) {
  struct Row {
    CommandResult result;
    bool opened;
  };
  const Row rows[] = {
      {{CommandResult::Status::exited, 0, {}}, true},
      {{CommandResult::Status::exited, 3, {}}, false},  // no handler for the scheme
      {{CommandResult::Status::exited, 4, {}}, false},  // the handler failed
      {{CommandResult::Status::failedToStart, -1, {}}, false},
      {{CommandResult::Status::stillRunning, -1, {}}, true},  // busy with the program it started
  };
  for (const Row& row : rows) {
    auto runner = std::make_shared<FakeCommandRunner>();
    runner->result = row.result;
    XdgLinkLauncher launcher(runner);
    EXPECT_EQ(await(launcher.openUrl(QUrl("mailto:support@pellorin.app?subject=a%20b"))), row.opened)
        << int(row.result.status) << " " << row.result.exitCode;
    ASSERT_EQ(runner->calls.size(), 1);
    EXPECT_EQ(runner->calls[0].program, "xdg-open");
    // The percent-encoded query is passed unchanged as the only argument.
    EXPECT_EQ(runner->calls[0].arguments, QStringList{"mailto:support@pellorin.app?subject=a%20b"});
  }
}

TEST(XdgLinkLauncher, AsksNothingForASchemeThatIsNotPlainOrAnEmptyUrl) {
  auto runner = std::make_shared<FakeCommandRunner>();
  XdgLinkLauncher launcher(runner);
  // A scheme with punctuation and spaces, an empty scheme and an empty URL all fail before the
  // runner is used, as the single check on calls at the end shows.
  EXPECT_FALSE(await(launcher.hasHandler("claude; rm -rf ~")));
  EXPECT_FALSE(await(launcher.hasHandler("")));
  EXPECT_FALSE(await(launcher.openUrl(QUrl())));
  EXPECT_TRUE(runner->calls.isEmpty());
}

}  // namespace
}  // namespace pellorin::host
