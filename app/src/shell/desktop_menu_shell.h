// DesktopMenuShell: the main window's menu bar (File, Actions, Help) and
// its keyboard shortcuts, above every page of the main window.
//
// The actions are made once, each with an object name, and enabled in one
// place, updateActions(), from the inspector's state, the onboarding
// status and the page on screen:
//   - before onboarding is completed, and while the introduction is shown
//     again as a page, the bar is hidden and every action is disabled, so
//     the shortcuts do nothing;
//   - "Open File", "Settings", "Batch Sanitize" and the Help items are
//     enabled otherwise;
//   - copy, save, share and the two assistants only while the inspector
//     holds a result (so Ctrl+S does nothing without one).
//
// Desktop keys beyond the menus: the menu titles have mnemonics (Alt+F)
// and F10 opens the first menu; F1 opens Help > Keyboard Shortcuts; Ctrl+Q
// quits (File > Quit), also while the introduction hides the bar; Escape
// and Alt+Left close the sheet on top, else leave the page on screen for
// the one below it (the replayed introduction included, never the
// first-launch one). The page commands (open, batch, settings) first close any
// sheet over the page; on the batch page Ctrl+O adds files to the batch,
// as its button says; Settings and Batch Sanitize never stack a second
// copy of their page.
//
// Commands go to the inspector's actions (InspectorHost) with the page on
// screen of the main window's navigator as the calling view; with no
// navigator they do nothing. GUI thread only.
#pragma once

#include <QMenuBar>

#include <memory>

class QAction;

namespace pellorin {

class InspectorHost;
class Navigator;
class ProviderScope;

class DesktopMenuShell final : public QMenuBar {
  Q_OBJECT
 public:
  // `actions` null: the inspector's default actions. `navigator` null: the
  // main window's (appNavigator()), looked up at each command.
  DesktopMenuShell(ProviderScope& scope, std::shared_ptr<InspectorHost> actions, Navigator* navigator,
                   QWidget* parent = nullptr);

  // Re-reads the states the actions depend on.
  void updateActions();

  // Whether the bar and its shortcuts are in use now.
  [[nodiscard]] bool active() const { return active_; }

  // The two Help dialogs (modal; return when closed).
  static void showKeyboardShortcuts(QWidget* parent);
  static void showAbout(QWidget* parent);

 private:
  QAction* makeAction(const char* objectName, const QString& text, void (DesktopMenuShell::*slot)(),
                      const QKeySequence& shortcut = {});
  [[nodiscard]] Navigator* navigator() const;
  // The view the commands run from: the navigator's page on screen.
  [[nodiscard]] QWidget* from() const;
  template <typename F>
  void withResult(F&& action);

  void openFile();
  void openSettings();
  void openBatch();
  void copyResult();
  void saveResult();
  void shareResult();
  void openChatGpt();
  void openClaude();
  void keyboardShortcuts();
  void about();
  void quit();
  void back();
  void openFirstMenu();
  // Closes the sheets over the window's pages; true when there were any.
  bool closeSheets();

  ProviderScope& scope_;
  std::shared_ptr<InspectorHost> actions_;
  Navigator* fixedNavigator_;
  bool active_ = false;

  QAction* openFile_;
  QAction* settings_;
  QAction* copy_;
  QAction* save_;
  QAction* share_;
  QAction* chatGpt_;
  QAction* claude_;
  QAction* batch_;
  QAction* shortcuts_;
  QAction* about_;
  QAction* quit_;
};

}  // namespace pellorin
