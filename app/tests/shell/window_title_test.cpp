// The main window's title names the open document.
#include <QStackedWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "core/seams/document_seams.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "shell/window_title.h"

namespace pellorin {
namespace {

using testing::FakeSanitizer;
using testing::settle;
using testing::successWith;

// titleFor gives "name - Pellorin" for a real name. No name, an empty name or a name of only
// spaces all give the bare product name.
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

// Creating WindowTitle overwrites the existing title at once. The name appears as soon as
// processing starts, while the fake still holds the text call, and stays after success. reset()
// clears it, and the sample document without a name keeps the bare title.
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
  // FakeSanitizer keeps each text call pending until the test finishes its answer, and settle then
  // waits until the inspector reports success.
  engine->textCalls.back().answer.finish(successWith(QStringLiteral("hello")));
  ASSERT_TRUE(settle([&] { return inspector.value().isSuccess(); }));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("report.pdf - Pellorin"));

  inspector.reset();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin"));

  inspector.processDocument();  // the built-in sample has no file name
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin"));
}

// A page pushed over the document names itself: the document's name stays
// in the title only while the document is what the window shows.
TEST(WindowTitleTest, APageAboveTheDocumentNamesThePageInstead) {
  testing::FakePlatform platform;
  ProviderScope scope;
  auto engine = std::make_shared<FakeSanitizer>();
  scope.read(documentSanitizerProvider).sanitizer = engine;
  InspectorNotifier& inspector = scope.read(inspectorProvider);
  QWidget window;
  auto* stack = new QStackedWidget(&window);
  QList<UIRoute> routes;
  // Only the route paths matter for the title, so each route builds a plain empty QWidget.
  for (const QLatin1StringView path : {routes::kBatch, routes::kSettings, routes::kPatternLibrary,
                                       routes::kCustomPiiRules, routes::kAllowlist, routes::kOnboarding}) {
    routes.append({QString(path), [](ProviderScope&) { return new QWidget; }});
  }
  Navigator navigator(stack, new QWidget, routes, scope);
  // Passing the navigator lets the title follow the page on top instead of the document alone.
  new WindowTitle(window, inspector, &navigator);
  inspector.processDocumentFromSource({QStringLiteral("report.pdf"), SourceDocumentKind::text, std::nullopt,
                                       std::nullopt, QStringLiteral("hello"), std::nullopt});
  ASSERT_EQ(window.windowTitle(), QStringLiteral("report.pdf - Pellorin"));

  // Onboarding has no page name of its own, so it shows only the product name.
  const std::pair<QLatin1StringView, const char*> rows[] = {
      {routes::kBatch, "Batch Sanitize - Pellorin"},
      {routes::kSettings, "Settings - Pellorin"},
      {routes::kPatternLibrary, "Pattern Library - Pellorin"},
      {routes::kCustomPiiRules, "Custom PII Rules - Pellorin"},
      {routes::kAllowlist, "Never Redact - Pellorin"},
      {routes::kOnboarding, "Pellorin"},
  };
  for (const auto& [path, title] : rows) {
    SCOPED_TRACE(title);
    ASSERT_TRUE(navigator.pushNamed(QString(path)));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
    // A run finishing meanwhile does not take the title back.
    inspector.processDocumentFromSource({QStringLiteral("other.txt"), SourceDocumentKind::text, std::nullopt,
                                         std::nullopt, QStringLiteral("hi"), std::nullopt});
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
    navigator.popToHome();
    // Back at home, the title shows other.txt, the run started while the page was on top, not
    // report.pdf.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("other.txt - Pellorin"));
  }
  // Settings, then one of its pages, then back to the settings.
  ASSERT_TRUE(navigator.pushNamed(QString(routes::kSettings)));
  // The allowlist page is pushed over settings, so a single pop must land on settings rather than
  // home.
  ASSERT_TRUE(navigator.pushNamed(QString(routes::kAllowlist)));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Never Redact - Pellorin"));
  navigator.pop();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Settings - Pellorin"));
}

}  // namespace
}  // namespace pellorin
