// The pop-up page offscreen: what it shows for a payload, its window
// channel's answers and the actions it reports to the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include "core/channels/window_message_hub.h"
#include "core/providers/provider_scope.h"
#include "features/instant_sanitize/instant_popup_window.h"
#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "kit/views/privacy_chip.h"
#include "support/await_future.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::await;

constexpr int kWindowId = 41;
constexpr char kActions[] = "pellorin/instant_sanitize/main";

// Stands in for the main window's end of the action channel.
struct FakeMain : QObject {
  FakeMain() {
    WindowMessageHub::instance().setNamedHandler(QString::fromLatin1(kActions), this, this,
                                                 [this](const MethodCall& call) {
                                                   actions.append(call.arguments.toString());
                                                   return WindowMessageHub::ready(MethodResult::success(replaceAnswer));
                                                 });
  }
  ~FakeMain() override { WindowMessageHub::instance().setNamedHandler(QString::fromLatin1(kActions), this, this, {}); }
  QStringList actions;
  QString replaceAnswer = QStringLiteral("true");
};

class PopupPageTest : public ::testing::Test {
 protected:
  InstantSanitizePopupPage* open(const QString& argument) {
    window = std::make_unique<QMainWindow>();
    page = new InstantSanitizePopupPage(scope, kWindowId, argument, window.get());
    window->setCentralWidget(page);
    window->show();
    return page;
  }
  QString shown(const char* name) const {
    auto* w = page->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* label = qobject_cast<QLabel*>(w)) return label->isVisibleTo(page) ? label->text() : QString();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->isVisibleTo(page) ? edit->toPlainText() : QString();
    return w != nullptr && w->isVisibleTo(page) ? QStringLiteral("shown") : QString();
  }
  MethodResult call(const QString& method, const QVariant& args = {}) {
    return await(WindowMessageHub::instance().invokeWindow(kWindowId, {method, args}))
        .value_or(MethodResult::failure(u"test"_qs, u"no answer"_qs));
  }

  testing::FakePlatform platform;
  ProviderScope scope;
  FakeMain main;
  std::unique_ptr<QMainWindow> window;
  InstantSanitizePopupPage* page = nullptr;
};

TEST_F(PopupPageTest, ShowsWhatThePayloadSays) {
  struct Row {
    const char* payload;
    const char* redactions;  // "" = the body is not shown
    const char* text;
    bool deepScan;
    const char* notice = "";
  };
  const Row rows[] = {
      {R"({"original":"","sanitized":"","redactions":0,"deepScan":false})", "No PII found", "\u2014", false},
      {R"({"redactions":1})", "1 value redacted", "\u2014", false},
      {R"({"original":"a","sanitized":"[EMAIL_1]","redactions":5,"deepScan":true})", "5 values redacted", "[EMAIL_1]",
       true},
      {"not json", "", "", false},
      {"", "", "", false},
      // A press without a result: the notice alone, nothing to paste.
      {R"({"sanitized":"","redactions":0,"deepScan":true,"notice":"Nothing was selected."})", "", "", false,
       "Nothing was selected."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.payload);
    open(QString::fromUtf8(r.payload));
    EXPECT_EQ(shown("redactionsLabel"), QString::fromUtf8(r.redactions));
    EXPECT_EQ(shown("sanitizedText"), QString::fromUtf8(r.text));
    EXPECT_EQ(!shown("deepScanChip").isEmpty(), r.deepScan);
    EXPECT_EQ(!shown("replaceButton").isEmpty(), *r.redactions != '\0');
    EXPECT_EQ(!shown("copyButton").isEmpty(), *r.redactions != '\0');
    EXPECT_TRUE(shown("pasteFailedNotice").isEmpty());
    EXPECT_EQ(shown("failureNotice"), QString::fromUtf8(r.notice));
  }
}

TEST_F(PopupPageTest, WindowChannelAnswers) {
  open(uR"({"sanitized":"first","redactions":2})"_qs);
  const QString second = uR"({"sanitized":"second","redactions":1})"_qs;
  auto r = call(u"updatePayload"_qs, QString::fromStdString(nlohmann::ordered_json{{"payload", second.toStdString()}}.dump()));
  ASSERT_TRUE(r.isValue());
  EXPECT_EQ(r.value().toString(), uR"({"ok":true})"_qs);
  EXPECT_EQ(shown("sanitizedText"), u"second"_qs);
  // An update without a payload keeps the text shown.
  r = call(u"updatePayload"_qs, u"{}"_qs);
  EXPECT_EQ(r.value().toString(), uR"({"ok":true})"_qs);
  EXPECT_EQ(shown("sanitizedText"), u"second"_qs);
  r = call(u"resize"_qs);
  EXPECT_EQ(r.value().toString(), uR"({"error":"unknown resize"})"_qs);
  r = call(u"hideSelf"_qs);
  EXPECT_TRUE(r.isValue());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(PopupPageTest, ReplaceRefusedShowsTheNoticeUntilTheNextPayload) {
  open(uR"({"sanitized":"clean text","redactions":1})"_qs);
  main.replaceAnswer = u"false"_qs;
  QTest::mouseClick(page->findChild<QPushButton*>(u"replaceButton"_qs), Qt::LeftButton);
  ASSERT_TRUE(testing::spinUntil([&] { return page->pasteFailed(); }, 5000));
  EXPECT_EQ(main.actions, QStringList{uR"({"name":"replace"})"_qs});
  EXPECT_EQ(platform.clipboard->text, u"clean text"_qs);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(shown("pasteFailedNotice").isEmpty());
  // Escape sends "closed" and hides.
  QTest::keyClick(page, Qt::Key_Escape);
  ASSERT_TRUE(testing::spinUntil([&] { return main.actions.size() == 2; }, 5000));
  EXPECT_EQ(main.actions.last(), uR"({"name":"closed"})"_qs);
  EXPECT_FALSE(window->isVisible());
  // The next payload clears the notice.
  (void)call(u"updatePayload"_qs, uR"({"payload":"{\"redactions\":0}"})"_qs);
  EXPECT_TRUE(shown("pasteFailedNotice").isEmpty());
}

TEST_F(PopupPageTest, ReplaceAcceptedAndCopyHideTheWindow) {
  open(uR"({"sanitized":"","redactions":0})"_qs);
  QTest::mouseClick(page->findChild<QPushButton*>(u"replaceButton"_qs), Qt::LeftButton);
  ASSERT_TRUE(testing::spinUntil([&] { return !window->isVisible(); }, 5000));
  window->show();
  platform.clipboard->text = u"selection"_qs;
  QTest::mouseClick(page->findChild<QPushButton*>(u"copyButton"_qs), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(platform.clipboard->text, QString());  // the empty sanitized text
  ASSERT_TRUE(testing::spinUntil([&] { return main.actions.size() == 2; }, 5000));
  EXPECT_EQ(main.actions.last(), uR"({"name":"copied"})"_qs);
}

TEST_F(PopupPageTest, CloseLeavesTheClipboardAlone) {
  open(uR"({"sanitized":"x","redactions":1})"_qs);
  platform.clipboard->text = u"selection"_qs;
  QTest::mouseClick(page->findChild<QWidget*>(u"closeButton"_qs), Qt::LeftButton);
  ASSERT_TRUE(testing::spinUntil([&] { return main.actions.size() == 1; }, 5000));
  EXPECT_EQ(main.actions.first(), uR"({"name":"closed"})"_qs);
  EXPECT_EQ(platform.clipboard->text, u"selection"_qs);
}

TEST_F(PopupPageTest, WindowIsStyledOnlyForAPayloadArgument) {
  for (const bool payload : {true, false}) {
    SCOPED_TRACE(payload);
    window = std::make_unique<QMainWindow>();
    window->resize(300, 200);
    window->setCentralWidget(new InstantSanitizePopupPage(scope, kWindowId + 1, payload ? u"{}"_qs : u"plain"_qs));
    applyInstantPopupWindow(*window);
    EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), payload);
    EXPECT_EQ((window->windowFlags() & Qt::WindowType_Mask) == Qt::Tool, payload);
    EXPECT_EQ(window->size(), payload ? QSize(460, 430) : QSize(300, 200));
    EXPECT_EQ(window->minimumSize(), payload ? QSize(380, 320) : QSize(0, 0));
    EXPECT_EQ(window->windowTitle(), payload ? u"Instant Sanitize"_qs : QString());
    EXPECT_EQ(window->isVisible(), payload);
  }
}

}  // namespace
}  // namespace pellorin
