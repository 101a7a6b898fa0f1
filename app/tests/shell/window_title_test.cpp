// The main window's title names the open document.
#include <QWidget>

#include <gtest/gtest.h>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "core/seams/document_seams.h"
#include "shell/window_title.h"

namespace pellorin {
namespace {

using testing::FakeSanitizer;
using testing::settle;
using testing::successWith;

TEST(WindowTitleTest, NamesTheDocumentAndFallsBackToTheProductName) {
  struct Row {
    std::optional<QString> name;
    const char* expected;
  };
  const Row rows[] = {
      {std::nullopt, "Pellorin"},
      {QStringLiteral("report.pdf"), "report.pdf - Pellorin"},
      {QStringLiteral(""), "Pellorin"},
      {QStringLiteral("  "), "Pellorin"},
  };
  for (const Row& row : rows) EXPECT_EQ(WindowTitle::titleFor(row.name), QString::fromUtf8(row.expected));
}

TEST(WindowTitleTest, FollowsTheInspectorThroughARunAndBack) {
  testing::FakePlatform platform;
  ProviderScope scope;
  auto engine = std::make_shared<FakeSanitizer>();
  scope.read(documentSanitizerProvider).sanitizer = engine;
  InspectorNotifier& inspector = scope.read(inspectorProvider);
  QWidget window;
  window.setWindowTitle(QStringLiteral("something else"));
  new WindowTitle(window, inspector);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin"));

  SourceDocument report{QStringLiteral("report.pdf"), SourceDocumentKind::text, std::nullopt, std::nullopt,
                        QStringLiteral("hello"), std::nullopt};
  inspector.processDocumentFromSource(report);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("report.pdf - Pellorin")) << "named while it is read";
  ASSERT_FALSE(engine->textCalls.empty());
  engine->textCalls.back().answer.finish(successWith(QStringLiteral("hello")));
  ASSERT_TRUE(settle([&] { return inspector.value().isSuccess(); }));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("report.pdf - Pellorin"));

  inspector.reset();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin"));

  inspector.processDocument();  // the built-in sample has no file name
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin"));
}

}  // namespace
}  // namespace pellorin
