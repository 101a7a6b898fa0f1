// The pop-up page offscreen: what it shows for a payload, the messages of
// its window channel and the actions it reports to the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "core/channels/window_message_hub.h"
#include "features/instant_sanitize/instant_popup_window.h"
#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "kit/views/privacy_chip.h"
#include "support/await_future.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::await;

constexpr int kWindowId = 41;

// Stands in for the main window's end of the action channel.
struct FakeMain : QObject {
  FakeMain() {
    WindowMessageHub::instance().setActionHandler(this, [this](PopupAction action) {
      actions.push_back(action);
      return WindowMessageHub::ready(action != PopupAction::replace || replaceAnswer);
    });
  }
  ~FakeMain() override { WindowMessageHub::instance().setActionHandler(this, {}); }
  std::vector<PopupAction> actions;  // not a QList: Qt compares empty ones through a null pointer
  bool replaceAnswer = true;
};

InstantSanitizePayload result(const char* sanitized, std::int64_t redactions, bool deepScan = false) {
  return {QStringLiteral("the selection"), QString::fromUtf8(sanitized), redactions, deepScan, {}};
}

class PopupPageTest : public ::testing::Test {
 protected:
  // The page as the pop-up's engine builds it: no payload until the main
  // window sends one.
  InstantSanitizePopupPage* open(std::optional<InstantSanitizePayload> payload = std::nullopt) {
    window = std::make_unique<QMainWindow>();
    page = new InstantSanitizePopupPage(kWindowId, QString::fromLatin1(kInstantPopupArgument), window.get());
    window->setCentralWidget(page);
    window->show();
    if (payload) {
      EXPECT_TRUE(send(ShowPayload{*payload}));
    }
    return page;
  }
  bool send(PopupWindowMessage message) {
    return await(WindowMessageHub::instance().sendToWindow(kWindowId, std::move(message))).value_or(false);
  }
  QString shown(const char* name) const {
    auto* w = page->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* label = qobject_cast<QLabel*>(w)) return label->isVisibleTo(page) ? label->text() : QString();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->isVisibleTo(page) ? edit->toPlainText() : QString();
    return w != nullptr && w->isVisibleTo(page) ? QStringLiteral("shown") : QString();
  }
  void click(const char* name) { QTest::mouseClick(page->findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton); }

  testing::FakePlatform platform;
  FakeMain main;
  std::unique_ptr<QMainWindow> window;
  InstantSanitizePopupPage* page = nullptr;
};

TEST_F(PopupPageTest, ShowsWhatThePayloadSays) {
  struct Row {
    const char* name;
    std::optional<InstantSanitizePayload> payload;
    const char* redactions;  // "" = no result is shown
    const char* text;
    bool deepScan;
    const char* notice = "";
  };
  const Row rows[] = {
      {"nothing sent yet: the header alone", std::nullopt, "", "", false},
      {"empty result", result("", 0), "No PII found", "\u2014", false},
      {"one value", result("", 1), "1 value redacted", "\u2014", false},
      {"names looked for", result("[EMAIL_1]", 5, true), "5 values redacted", "[EMAIL_1]", true},
      // A press without a result: the notice alone, nothing to paste.
      {"nothing selected", InstantSanitizePayload::noticeOnly(u"Nothing was selected."_qs), "", "", false,
       "Nothing was selected."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    open(r.payload);
    EXPECT_EQ(shown("redactionsLabel"), QString::fromUtf8(r.redactions));
    EXPECT_EQ(shown("sanitizedText"), QString::fromUtf8(r.text));
    EXPECT_EQ(!shown("deepScanChip").isEmpty(), r.deepScan);
    EXPECT_EQ(!shown("replaceButton").isEmpty(), *r.redactions != '\0');
    EXPECT_EQ(!shown("copyButton").isEmpty(), *r.redactions != '\0');
    EXPECT_TRUE(shown("pasteFailedNotice").isEmpty());
    EXPECT_EQ(shown("failureNotice"), QString::fromUtf8(r.notice));
  }
}

TEST_F(PopupPageTest, WindowChannelMessages) {
  open(result("first", 2));
  // A second result reaches the same page.
  EXPECT_TRUE(send(ShowPayload{result("second", 1)}));
  EXPECT_EQ(shown("sanitizedText"), u"second"_qs);
  EXPECT_EQ(page->payload(), result("second", 1));
  EXPECT_TRUE(send(HideSelf{}));
  EXPECT_FALSE(window->isVisible());
  // A page that is gone drops what still arrives for its window.
  window.reset();
  EXPECT_FALSE(send(ShowPayload{result("late", 1)}));
}

TEST_F(PopupPageTest, ReplacePutsTheTextOnTheClipboardAndHidesOnlyWhenPasted) {
  const struct {
    const char* name;
    bool mainListens;
    bool pasted;
  } rows[] = {{"pasted", true, true}, {"paste refused", true, false}, {"no main window end", false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (!r.mainListens) WindowMessageHub::instance().setActionHandler(&main, {});
    main.actions.clear();
    main.replaceAnswer = r.pasted;
    platform.clipboard->text = u"the selection"_qs;
    open(result("clean text", 1));
    click("replaceButton");
    EXPECT_EQ(platform.clipboard->text, u"clean text"_qs);
    ASSERT_TRUE(testing::spinUntil([&] { return !window->isVisible() || page->pasteFailed(); }, 5000));
    EXPECT_EQ(window->isVisible(), !r.pasted);
    EXPECT_EQ(shown("pasteFailedNotice").isEmpty(), r.pasted);
    EXPECT_EQ(main.actions, r.mainListens ? std::vector<PopupAction>{PopupAction::replace} : std::vector<PopupAction>{});
  }
}

TEST_F(PopupPageTest, RefusedReplaceThenEscapeClosesAndTheNextPayloadClearsTheNotice) {
  open(result("clean text", 1));
  main.replaceAnswer = false;
  click("replaceButton");
  ASSERT_TRUE(testing::spinUntil([&] { return page->pasteFailed(); }, 5000));
  QTest::keyClick(page, Qt::Key_Escape);
  ASSERT_TRUE(testing::spinUntil([&] { return main.actions.size() == 2; }, 5000));
  EXPECT_EQ(main.actions.back(), PopupAction::closed);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(send(ShowPayload{result("", 0)}));
  EXPECT_FALSE(page->pasteFailed());
  EXPECT_TRUE(shown("pasteFailedNotice").isEmpty());
}

// Copy puts the sanitized text (even an empty one) on the clipboard; close
// leaves the clipboard as it is. Both hide at once, before any answer. A
// close of the window itself (the window manager's close) is a close too.
TEST_F(PopupPageTest, CopyAndCloseReportAndHide) {
  const struct {
    const char* control;  // null: the window is closed
    PopupAction action;
    std::optional<QString> clipboard;
  } rows[] = {{"copyButton", PopupAction::copied, QString()},
              {"closeButton", PopupAction::closed, u"selection"_qs},
              {nullptr, PopupAction::closed, u"selection"_qs}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.control != nullptr ? r.control : "window closed");
    main.actions.clear();
    open(result("", 0));
    platform.clipboard->text = u"selection"_qs;
    if (r.control != nullptr) {
      click(r.control);
    } else {
      EXPECT_TRUE(window->close());
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(platform.clipboard->text, r.clipboard);
    ASSERT_TRUE(testing::spinUntil([&] { return main.actions.size() == 1; }, 5000));
    EXPECT_EQ(main.actions.front(), r.action);
    // Hidden, a window closed again (the process ending) reports nothing.
    window->close();
    testing::drainEvents();
    EXPECT_EQ(main.actions.size(), 1u);
  }
}

TEST_F(PopupPageTest, WindowIsStyledOnlyForThePopupArgument) {
  const struct {
    QString argument;
    bool popup;
  } rows[] = {{QString::fromLatin1(kInstantPopupArgument), true}, {u"plain"_qs, false}, {u"{}"_qs, false}, {{}, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.argument.toStdString());
    window = std::make_unique<QMainWindow>();
    window->resize(300, 200);
    window->setCentralWidget(new InstantSanitizePopupPage(kWindowId + 1, r.argument));
    applyInstantPopupWindow(*window);
    EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), r.popup);
    EXPECT_EQ((window->windowFlags() & Qt::WindowType_Mask) == Qt::Tool, r.popup);
    EXPECT_EQ(window->size(), r.popup ? QSize(460, 430) : QSize(300, 200));
    EXPECT_EQ(window->minimumSize(), r.popup ? QSize(380, 320) : QSize(0, 0));
    EXPECT_EQ(window->windowTitle(), r.popup ? u"Instant Sanitize"_qs : QString());
    EXPECT_EQ(window->isVisible(), r.popup);
  }
}

// The main window creates the pop-up and sends its first result right
// after; the window shows itself on its own. It must not show without the
// result, not even for one frame.
TEST_F(PopupPageTest, TheFirstResultIsInPlaceWhenThePopupFirstShows) {
  struct ShowWatch : QObject {
    explicit ShowWatch(InstantSanitizePopupPage* page) : page(page) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) hadPayload.push_back(page->payload().has_value());
      return false;
    }
    InstantSanitizePopupPage* page;
    std::vector<bool> hadPayload;
  };
  window = std::make_unique<QMainWindow>();
  page = new InstantSanitizePopupPage(kWindowId, QString::fromLatin1(kInstantPopupArgument), window.get());
  window->setCentralWidget(page);
  ShowWatch watch(page);
  window->installEventFilter(&watch);
  configureInstantPopupWindow(*window);
  const auto sent = WindowMessageHub::instance().sendToWindow(kWindowId, ShowPayload{result("first", 1)});
  ASSERT_TRUE(await(sent).value_or(false));
  ASSERT_TRUE(testing::spinUntil([&] { return window->isVisible(); }, 5000));
  EXPECT_EQ(watch.hadPayload, std::vector<bool>{true});
  window->removeEventFilter(&watch);
}

}  // namespace
}  // namespace pellorin
