#include "core/services/deep_link_service.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace pellorin {
namespace {

TEST(DeepLinkService, OpensTheAppOnlyWhenTheDesktopHasAHandlerElseTheWebPage) {
  struct Row {
    AiApp app;
    QStringList handlers;
    QStringList refused;
    bool opened;
    QStringList urls;  // what was asked to open, in order
  };
  const Row rows[] = {
      {AiApp::claude, {"claude"}, {}, true, {"claude://"}},
      {AiApp::chatgpt, {}, {}, true, {"https://chatgpt.com/"}},
      {AiApp::claude, {}, {}, true, {"https://claude.ai/new"}},
      // A handler that then fails to open falls back to the page.
      {AiApp::chatgpt, {"chatgpt"}, {"chatgpt"}, true, {"chatgpt://", "https://chatgpt.com/"}},
      // Both fail: the caller tells the user the text is on the clipboard.
      {AiApp::claude, {}, {"https"}, false, {"https://claude.ai/new"}},
  };
  for (const Row& row : rows) {
    testing::FakePlatform platform;
    platform.links->handlers = QSet<QString>(row.handlers.begin(), row.handlers.end());
    platform.links->refused = QSet<QString>(row.refused.begin(), row.refused.end());
    QFuture<bool> opened = DeepLinkService().launch(row.app);
    ASSERT_TRUE(testing::waitFor(opened));
    EXPECT_EQ(opened.result(), row.opened);
    QStringList asked;
    for (const QUrl& u : platform.links->opened) asked << u.toString();
    EXPECT_EQ(asked, row.urls);
  }
}

}  // namespace
}  // namespace pellorin
