// The desktop menu bar offscreen: which actions are enabled in each state,
// the shortcuts and what they reach, and the bar giving way to the
// introduction. A recording host stands in for the inspector's actions.
#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPointer>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "features/batch/batch_screen.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "features/inspector/inspector_host.h"
#include "kit/views/themed_widgets.h"
#include "features/onboarding/onboarding_screen.h"
#include "shell/desktop_menu_shell.h"
#include "kit/navigator.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"
#include "support/fake_platform.h"
#include "support/test_files.h"

namespace pellorin {
namespace {

using testing::FakeSanitizer;
using testing::settle;
using testing::successWith;

// Stands in for the inspector host so each action leaves a string in calls rather than touching
// the platform. Result actions record their verb and the result's markdown, such as "save:#
// Clean", so a test sees both which action ran and on which result.
class RecordingActions final : public InspectorHost {
 public:
  QStringList calls;
  void openFile(QWidget*) override { calls << QStringLiteral("openFile"); }
  void openBatch(QWidget*) override { calls << QStringLiteral("openBatch"); }
  void copyResult(QWidget*, const InspectorSuccess& s) override { record("copy", s); }
  void saveResultMarkdown(QWidget*, const InspectorSuccess& s) override { record("save", s); }
  void shareResultMarkdown(QWidget*, const InspectorSuccess& s) override { record("share", s); }
  void exportNotebooklm(QWidget*, const InspectorSuccess& s) override { record("notebook", s); }
  void openAuditReport(QWidget*, const InspectorSuccess& s) override { record("audit", s); }
  void openInAiApp(QWidget*, const InspectorSuccess& s, AiApp app) override {
    record(app == AiApp::claude ? "claude" : "chatgpt", s);
  }
  // Route requests record only the path, such as "/settings".
  void openRoute(QWidget*, const QString& path) override { calls << path; }
  // Copying plain text records nothing; none of these tests expects it.
  void copyText(const DocumentText&) override {}

 private:
  void record(const char* what, const InspectorSuccess& s) {
    calls << QString::fromLatin1(what) + QLatin1Char(':') + s.result.markdown.toString();
  }
};

// Expected enabled whenever onboarding is completed, whatever the inspector shows; the kWithResult
// actions also need a successful result. Quit is in neither list because it is always enabled.
const QStringList kAlways{"actionOpenFile", "actionSettings", "actionBatch", "actionKeyboardShortcuts", "actionAbout"};
const QStringList kWithResult{"actionCopyResult", "actionSaveMarkdown", "actionShare", "actionOpenChatGpt",
                              "actionOpenClaude"};

// Builds a real main window with the bar above a navigator stack whose home page is a focusable
// label, so key clicks arrive as a user's would.
class DesktopMenuShellTest : public ::testing::Test {
 protected:
  DesktopMenuShellTest() {
    // The fake engine goes into the scope before the navigator and bar are built, so the requests
    // that enter() starts reach it.
    scope.read(documentSanitizerProvider).sanitizer = engine;
    window.resize(1000, 700);
    auto* root = new QWidget(&window);
    auto* column = new QVBoxLayout(root);
    auto* stack = new QStackedWidget(root);
    auto* home = new QLabel(QStringLiteral("home"));
    home->setFocusPolicy(Qt::StrongFocus);
    // "/onboarding" builds the real screen so tests can see the bar hide over it; "/elsewhere" is
    // a plain page to leave and come back to.
    QList<UIRoute> routes{
        {QStringLiteral("/onboarding"), [](ProviderScope& s) -> QWidget* { return new OnboardingScreen(s, true); }},
        {QStringLiteral("/elsewhere"), [](ProviderScope&) -> QWidget* { return new QLabel(QStringLiteral("x")); }}};
    navigator = new Navigator(stack, home, routes, scope);
    bar = new DesktopMenuShell(scope, actions, navigator, root);
    column->addWidget(bar);
    column->addWidget(stack, 1);
    window.setCentralWidget(root);
    // Completed onboarding starts the bar visible with its always-available actions enabled; tests
    // that need another status set it again.
    onboarding().showStatusForTesting(OnboardingStatus::completed);
    window.show();
    window.activateWindow();
    // Shortcuts reach only an active window; without activation the key-driven tests would see
    // nothing happen.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // Home gets focus so that key clicks sent to window.focusWidget() land inside the window.
    home->setFocus();
  }

  OnboardingController& onboarding() { return scope.read(onboardingStatusProvider); }
  InspectorNotifier& inspector() { return scope.read(inspectorProvider); }
  // Looks up by object name; a name the bar lacks yields null.
  QAction* action(const QString& name) { return bar->findChild<QAction*>(name); }

  // Drives the inspector into `kind` with the fake engine.
  void enter(InspectorState::Kind kind) {
    // Idle needs no request, so the notifier is just reset.
    if (kind == InspectorState::Kind::idle) return inspector().reset();
    // Starts a request on the fake engine; the parsing state stops here with that request still
    // unanswered.
    inspector().processDocument();
    if (kind == InspectorState::Kind::parsing) return;
    if (kind == InspectorState::Kind::success) {
      // back() answers the request processDocument just recorded.
      engine->textCalls.back().answer.finish(successWith(QStringLiteral("# Clean")));
    } else {
      engine->textCalls.back().answer.finish(SanitizeFailure::of(SanitizeErrorCode::parseFailed));
    }
    // Waits until the notifier reaches the wanted kind rather than assuming the answer takes
    // effect at once.
    ASSERT_TRUE(settle([&] { return inspector().value().kind() == kind; }));
  }

  // Members are built in declaration order and destroyed in reverse, so the window and its widgets
  // go before the scope they read from.
  std::shared_ptr<FakeSanitizer> engine = std::make_shared<FakeSanitizer>();
  // The tests steer and read its dialogs, links, share and clipboard fakes to check the default
  // actions.
  testing::FakePlatform platform;
  std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
  ProviderScope scope;
  QMainWindow window;
  Navigator* navigator = nullptr;
  DesktopMenuShell* bar = nullptr;
};

// Separators appear as empty strings in the expected lists, so the grouping is checked along with
// the order.
TEST_F(DesktopMenuShellTest, MenusHoldTheirItemsInOrder) {
  // Every title and item has a mnemonic, unique within its menu.
  const std::map<QString, QStringList> menus{
      {QStringLiteral("menuFile"), {"&Open File", "", "&Settings", "", "&Quit"}},
      {QStringLiteral("menuActions"),
       {"&Copy Sanitized Markdown", "", "&Save .md", "S&hare...", "", "Open in Chat&GPT", "Open in C&laude", "",
        "&Batch Sanitize"}},
      {QStringLiteral("menuHelp"), {"&Keyboard Shortcuts", "", "&About Pellorin"}},
  };
  QStringList titles;
  // The bar's own actions are its menu titles.
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Actions", "&Help"}));
  for (const auto& [name, items] : menus) {
    auto* menu = bar->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name.toStdString();
    QStringList texts;
    QSet<QChar> letters;
    for (QAction* a : menu->actions()) {
      texts << (a->isSeparator() ? QString() : a->text());
      if (a->isSeparator()) continue;
      // The letter after the first '&' is the mnemonic, compared lower-cased, so "S&hare" claims
      // 'h' next to "&Save"'s 's'.
      const qsizetype at = a->text().indexOf(QLatin1Char('&'));
      ASSERT_GE(at, 0) << a->text().toStdString();
      EXPECT_FALSE(letters.contains(a->text().at(at + 1).toLower())) << a->text().toStdString();
      letters.insert(a->text().at(at + 1).toLower());
    }
    EXPECT_EQ(texts, items) << name.toStdString();
  }
}

// The desktop's menu keys: Alt+F and F10 open the File menu, Alt+H the Help
// menu; F1 opens the keyboard shortcuts, which list it.
TEST_F(DesktopMenuShellTest, MenuKeysOpenTheMenusAndHelp) {
  const std::pair<QKeyCombination, const char*> rows[] = {
      {Qt::ALT | Qt::Key_F, "menuFile"}, {QKeyCombination(Qt::Key_F10), "menuFile"}, {Qt::ALT | Qt::Key_H, "menuHelp"}};
  for (const auto& [keys, menuName] : rows) {
    SCOPED_TRACE(menuName);
    // The key goes to the focused widget when there is one, else to the window, as a real
    // keystroke would.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, keys.key(), keys.keyboardModifiers());
    auto* menu = bar->findChild<QMenu*>(QString::fromLatin1(menuName));
    // Menus open through the event loop, so events are drained until the menu shows.
    ASSERT_TRUE(testing::waitUntil([&] {
      testing::drainEvents();
      return menu->isVisible();
    }));
    ASSERT_NE(menu->activeAction(), nullptr) << "the first item is ready for Enter";
    EXPECT_EQ(menu->activeAction(), menu->actions().first());
    // Closing the menu and clearing the bar's active item puts the bar back at rest before the
    // next key.
    menu->close();
    bar->setActiveAction(nullptr);
    testing::drainEvents();
  }

  QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_F1);
  QWidget* shortcuts = nullptr;
  ASSERT_TRUE(testing::waitUntil([&] {
    testing::drainEvents();
    // The shortcuts dialog is a top-level window, so it is found among top-level widgets by its
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("keyboardShortcutsDialog") && w->isVisible()) shortcuts = w;
    return shortcuts != nullptr;
  }));
  QStringList accelerators;
  for (QLabel* l : shortcuts->findChildren<QLabel*>(QStringLiteral("shortcutAccelerator"))) accelerators << l->text();
  EXPECT_TRUE(accelerators.contains(QStringLiteral("F1")));
  shortcuts->close();
}

// On the introduction the bar is hidden, yet Ctrl+Q quits; Escape and
// Alt+Left leave the replayed introduction but never the first-launch one,
// which only its own buttons finish.
TEST_F(DesktopMenuShellTest, TheIntroductionKeepsQuitAndLeavesOnlyWhenReplayed) {
  // A page under the introduction gives leaving it somewhere to return to.
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/elsewhere")));
  for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::ALT | Qt::Key_Left}) {
    // The introduction is pushed again for each key, since each successful key leaves it.
    ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/onboarding")));
    ASSERT_FALSE(bar->isVisible());
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, keys.key(), keys.keyboardModifiers());
    testing::drainEvents();
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/elsewhere"));
  }
  ASSERT_TRUE(navigator->pop());

  // The needed status shows the first-launch introduction, which hides the bar just as the
  // replayed one does.
  onboarding().showStatusForTesting(OnboardingStatus::needed);
  ASSERT_FALSE(bar->isVisible());
  const int depth = navigator->depth();
  QTest::keyClick(&window, Qt::Key_Escape);
  QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
  // Neither key changes the depth here, because only the introduction's own buttons finish it.
  EXPECT_EQ(navigator->depth(), depth);
  EXPECT_TRUE(window.isVisible());
  // Ctrl+Q still works with the bar hidden.
  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  testing::drainEvents();
  EXPECT_FALSE(window.isVisible()) << "Ctrl+Q closes the window";
}

TEST_F(DesktopMenuShellTest, EnabledActionsFollowTheInspectorAndTheOnboarding) {
  struct Row {
    InspectorState::Kind state;
    OnboardingStatus onboarding;
    bool always;
    bool result;
  };
  using K = InspectorState::Kind;
  // The last row repeats a completed success after the loading row, showing the actions come back
  // once onboarding completes again.
  const Row rows[] = {
      {K::idle, OnboardingStatus::completed, true, false},
      {K::parsing, OnboardingStatus::completed, true, false},
      {K::success, OnboardingStatus::completed, true, true},
      {K::error, OnboardingStatus::completed, true, false},
      {K::success, OnboardingStatus::needed, false, false},
      {K::success, OnboardingStatus::loading, false, false},
      {K::success, OnboardingStatus::completed, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "state " << int(row.state) << " onboarding " << int(row.onboarding));
    onboarding().showStatusForTesting(row.onboarding);
    // The status is set before the state, and both stay in place for the checks that follow.
    enter(row.state);
    for (const QString& name : kAlways) EXPECT_EQ(action(name)->isEnabled(), row.always) << name.toStdString();
    EXPECT_TRUE(action(QStringLiteral("actionQuit"))->isEnabled()) << "quitting is always possible";
    for (const QString& name : kWithResult) EXPECT_EQ(action(name)->isEnabled(), row.result) << name.toStdString();
    // The bar is visible exactly when its always-available actions are enabled.
    EXPECT_EQ(bar->isVisible(), row.always);
  }
}

TEST_F(DesktopMenuShellTest, ShortcutsShowTheDesktopsOwnTexts) {
  const std::pair<const char*, const char*> rows[] = {
      {"actionOpenFile", "Ctrl+O"}, {"actionSaveMarkdown", "Ctrl+S"}, {"actionBatch", "Ctrl+B"},
      {"actionSettings", "Ctrl+,"}, {"actionQuit", "Ctrl+Q"}, {"actionKeyboardShortcuts", "F1"}};
  for (const auto& [name, text] : rows)
    EXPECT_EQ(action(QString::fromLatin1(name))->shortcut().toString(QKeySequence::NativeText),
              QString::fromLatin1(text))
        << name;
  // Of the result actions only Save has a key; the others are reached only from the menu.
  for (const QString& name : kWithResult)
    if (name != QLatin1String("actionSaveMarkdown")) {
      EXPECT_TRUE(action(name)->shortcut().isEmpty()) << name.toStdString();
    }
}

TEST_F(DesktopMenuShellTest, ShortcutsReachTheActionsOnlyWhenEnabled) {
  struct Row {
    Qt::Key key;
    bool withResult;
    QStringList calls;
  };
  // Ctrl+S without a result records nothing because Save is disabled; with a result it saves "#
  // Clean".
  const Row rows[] = {
      {Qt::Key_S, false, {}},
      {Qt::Key_O, false, {"openFile"}},
      {Qt::Key_B, false, {"openBatch"}},
      {Qt::Key_Comma, false, {"/settings"}},
      {Qt::Key_S, true, {"save:# Clean"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "key " << row.key << " result " << row.withResult);
    enter(row.withResult ? InspectorState::Kind::success : InspectorState::Kind::idle);
    // Calls are cleared after entering the state, so only the key's effect is compared.
    actions->calls.clear();
    QTest::keyClick(&window, row.key, Qt::ControlModifier);
    EXPECT_EQ(actions->calls, row.calls);
  }
}

// Escape and Alt+Left close the sheet on top first, then leave pages one
// at a time; the first page stays.
TEST_F(DesktopMenuShellTest, EscapeAndAltLeftCloseTheSheetThenLeaveThePage) {
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/elsewhere")));
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/elsewhere")));
  // The focused field shows that focus inside the sheet does not stop Escape from closing it.
  QPointer<AdaptiveModal> sheet = showAdaptiveModal(navigator->currentPage(), [](AdaptiveModal* m) {
    auto* field = new QLineEdit(m);  // the focus inside the sheet does not keep it open
    field->setFocus();
    return field;
  });
  // Escape closes the sheet and leaves depth 2, Alt+Left pops to 1, Escape pops to 0, and a
  // further Escape keeps the first page.
  const std::pair<QKeyCombination, int> steps[] = {{Qt::Key_Escape, 2}, {Qt::ALT | Qt::Key_Left, 1},
                                                   {Qt::Key_Escape, 0}, {Qt::Key_Escape, 0}};
  bool first = true;
  for (const auto& [keys, depth] : steps) {
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, keys.key(), keys.keyboardModifiers());
    testing::drainEvents();
    if (first) {
      // The QPointer becomes null if the sheet is deleted, so either a deleted or a hidden sheet
      // passes.
      EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    }
    first = false;
    EXPECT_EQ(navigator->depth(), depth);
  }
}

// The page commands close a sheet over the page and never stack a second
// settings page; Ctrl+O on the batch page adds files to the batch.
TEST_F(DesktopMenuShellTest, PageCommandsCloseSheetsAndDoNotStackPages) {
  QPointer<AdaptiveModal> sheet =
      showAdaptiveModal(navigator->currentPage(), [](AdaptiveModal* m) { return new QLabel(QStringLiteral("s"), m); });
  actions->calls.clear();
  // Ctrl+, first closes the sheet, then asks the host for "/settings".
  QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
  testing::drainEvents();
  EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
  EXPECT_EQ(actions->calls, QStringList{"/settings"});

  // A second navigator and shell test the case where settings is already in the stack: with
  // /settings and /sub pushed, triggering Settings pops back to the existing page (depth 2 to 1)
  // and makes no host call.
  QList<UIRoute> routes{{QStringLiteral("/settings"), [](ProviderScope&) -> QWidget* { return new QLabel(QStringLiteral("settings")); }},
                        {QStringLiteral("/sub"), [](ProviderScope&) -> QWidget* { return new QLabel(QStringLiteral("sub")); }}};
  auto* stack = new QStackedWidget(window.centralWidget());
  Navigator nav(stack, new QLabel(QStringLiteral("home")), routes, scope);
  DesktopMenuShell own(scope, actions, &nav, window.centralWidget());
  ASSERT_TRUE(nav.pushNamed(QStringLiteral("/settings")));
  ASSERT_TRUE(nav.pushNamed(QStringLiteral("/sub")));
  actions->calls.clear();
  own.findChild<QAction*>(QStringLiteral("actionSettings"))->trigger();
  EXPECT_EQ(nav.depth(), 1);
  EXPECT_EQ(nav.currentPath(), QStringLiteral("/settings"));
  EXPECT_TRUE(actions->calls.isEmpty());

  // An empty answer makes the open dialog return no files, so the batch page stays as it is.
  platform.dialogs->openAnswers.enqueue({});
  nav.push(new BatchScreen(scope, {}), QStringLiteral("/batch"));
  actions->calls.clear();
  const int asked = platform.dialogs->openRequests.size();
  own.findChild<QAction*>(QStringLiteral("actionOpenFile"))->trigger();
  EXPECT_TRUE(actions->calls.isEmpty()) << "the batch page keeps the user";
  EXPECT_EQ(platform.dialogs->openRequests.size(), asked + 1);
  ASSERT_FALSE(platform.dialogs->openRequests.isEmpty());
  // The batch page asks for several files at once rather than passing one to the host.
  EXPECT_TRUE(platform.dialogs->openRequests.last().multiple);
  EXPECT_EQ(nav.currentPath(), QStringLiteral("/batch"));
}

// Each result item must record its verb together with the result on screen, "# Clean".
TEST_F(DesktopMenuShellTest, ResultItemsActOnTheResultOnScreen) {
  enter(InspectorState::Kind::success);
  const std::pair<const char*, const char*> rows[] = {{"actionCopyResult", "copy:# Clean"},
                                                      {"actionShare", "share:# Clean"},
                                                      {"actionOpenChatGpt", "chatgpt:# Clean"},
                                                      {"actionOpenClaude", "claude:# Clean"}};
  for (const auto& [name, call] : rows) {
    actions->calls.clear();
    action(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(actions->calls, QStringList{QString::fromLatin1(call)}) << name;
  }
}

// The default actions, over the fake platform: what the user is told.
TEST_F(DesktopMenuShellTest, DefaultActionsTellTheOutcome) {
  struct Row {
    const char* action;
    const char* refusedScheme;  // a scheme whose opening fails
    bool shareAnswer;
    const char* message;
  };
  const Row rows[] = {
      {"actionCopyResult", "", true, "Copied sanitized markdown to clipboard"},
      {"actionOpenClaude", "", true, "Copied to clipboard \u2014 opening Claude\u2026"},
      {"actionOpenChatGpt", "", true, "Copied to clipboard \u2014 opening ChatGPT\u2026"},
      {"actionOpenClaude", "https", true, "Could not open the AI app. The sanitized markdown is on your clipboard."},
      {"actionShare", "", false, "Could not open the shared files in a file manager."},
      {"actionShare", "", true, "The shared files are in /cache/shared/1, opened in your file manager."},
  };
  // With no host given, this shell uses its default actions, which reach the fake platform.
  DesktopMenuShell real(scope, nullptr, navigator, window.centralWidget());
  enter(InspectorState::Kind::success);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    // Only the row naming "https" makes the link open fail, so that row gets the clipboard
    // fallback message.
    platform.links->refused = {QString::fromLatin1(row.refusedScheme)};
    platform.share->answer = row.shareAnswer;
    // The clipboard is cleared on each row, so each copy is proven anew.
    platform.clipboard->text.reset();
    real.findChild<QAction*>(QString::fromLatin1(row.action))->trigger();
    testing::drainEvents();
    EXPECT_EQ(SnackBar::current(navigator->currentPage()), QString::fromUtf8(row.message));
    // Share rows do not check the clipboard; every other action must have put the markdown there.
    if (QLatin1String(row.action) != QLatin1String("actionShare")) {
      EXPECT_EQ(platform.clipboard->text, QStringLiteral("# Clean"));
    }
  }
}

// "Save .md" goes through the export service: an existing file is replaced
// only after "Overwrite", and a write that fails says why.
TEST_F(DesktopMenuShellTest, SaveMarkdownAsksBeforeReplacingAndSaysWhyAWriteFailed) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("kept.md");
  // A directory named folder.md is a save target that cannot be written, so the error path runs.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.md"));
  struct Row {
    QString chosen;
    const char* answer;  // the button of the overwrite dialog, or "" when none may show
    QByteArray after;    // what the chosen file holds afterwards
    QString message;
  };
  // A fresh file saves with no dialog; Cancel leaves "old notes" and no message; Confirm or Enter
  // replaces the file. The folder row checks only the message's prefix, since the reason after the
  // colon is not fixed.
  const Row rows[] = {
      {dir.filePath("fresh.md"), "", "# Clean", "Saved markdown file successfully"},
      {existing, "overwriteCancel", "old notes", ""},
      {existing, "overwriteConfirm", "# Clean", "Saved markdown file successfully"},
      {existing, "Enter", "# Clean", "Saved markdown file successfully"},  // the default, focused
      {dir.filePath("folder.md"), "", "<folder>", "Could not save folder.md: "},
  };
  DesktopMenuShell real(scope, nullptr, navigator, window.centralWidget());
  enter(InspectorState::Kind::success);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen.toStdString() + " " + row.answer);
    // The existing file is rewritten on each row so every overwrite starts from "old notes".
    testing::put(existing, "old notes");
    // The snack bar is cleared so a message left by the previous row cannot satisfy this one.
    SnackBar::show(navigator->currentPage(), QString());
    platform.dialogs->saveAnswers.enqueue(row.chosen);
    real.findChild<QAction*>(QStringLiteral("actionSaveMarkdown"))->trigger();
    // Only rows with an answer wait for a visible confirm button.
    if (*row.answer) {
      QAbstractButton* confirm = nullptr;
      ASSERT_TRUE(settle([&] {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>(QStringLiteral("overwriteConfirm")))
          if (b->isVisible()) confirm = b;
        return confirm != nullptr;
      }));
      // The question names the file and its folder.
      QWidget* dialog = confirm->parentWidget();
      EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("overwriteTitle"))->text(), QStringLiteral("Overwrite kept.md?"));
      EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("overwriteText"))->text().contains(dir.path()));
      // Confirm must hold focus, which is what lets the Enter row press it.
      EXPECT_EQ(QApplication::focusWidget(), confirm);
      if (QLatin1String(row.answer) == QLatin1String("Enter")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      } else {
        dialog->findChild<QAbstractButton*>(QString::fromLatin1(row.answer))->click();
      }
    }
    // For rows with no message the wait ends at once, and the next check confirms that no snack
    // bar appeared.
    ASSERT_TRUE(testing::waitUntil([&] {
      testing::drainEvents();
      return row.message.isEmpty() || SnackBar::current(navigator->currentPage()).startsWith(row.message);
    }));
    if (row.message.isEmpty()) {
      EXPECT_EQ(SnackBar::current(navigator->currentPage()), QString());
    }
    // A directory has no contents to read, so it is compared through the "<folder>" marker.
    EXPECT_EQ(QFileInfo(row.chosen).isDir() ? QByteArray("<folder>") : testing::contents(row.chosen), row.after);
  }
}

TEST_F(DesktopMenuShellTest, TheReplayedIntroductionHidesTheBarUntilItCloses) {
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/elsewhere")));
  // A plain page keeps the bar, so the change that follows comes from the introduction alone.
  EXPECT_TRUE(bar->active()) << "other pages keep the bar";
  ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/onboarding")));
  EXPECT_FALSE(bar->active());
  EXPECT_FALSE(action(QStringLiteral("actionOpenFile"))->isEnabled());
  actions->calls.clear();
  // A disabled Open File action also swallows its shortcut, so the host records nothing.
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(actions->calls.isEmpty());
  // Popping the introduction brings the bar and its actions back.
  ASSERT_TRUE(navigator->pop());
  EXPECT_TRUE(bar->active());
  EXPECT_TRUE(action(QStringLiteral("actionOpenFile"))->isEnabled());
}

}  // namespace
}  // namespace pellorin
