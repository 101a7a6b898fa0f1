/*
 * Builds the window's in-window menu bar and routes its commands. File and navigation commands act
 * on the navigator's current page. Result commands go through an InspectorHost, which is
 * DefaultInspectorHost over the scope's inspector notifier unless one is passed in. updateActions
 * reruns whenever the inspector state, the onboarding status or the navigator changes; it decides
 * which actions are enabled and whether the bar shows, and keeps the verdict in active_ for back
 * and openFirstMenu. Result commands read the inspector state only when they run. MenuBarStyler
 * rebuilds the style sheet when the theme's brightness changes.
 */
#include "shell/desktop_menu_shell.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "features/batch/batch_screen.h"
#include "shell/default_inspector_host.h"
#include "pellorin/app/platform_services.h"
#include "kit/l10n/desktop_menu_texts.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icon_view.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

// Pages shown without the bar: the introduction replayed from the settings
// covers the window like the first-launch one does.
bool pageHidesMenus(const QString& path) { return path == routes::kOnboarding; }

// Writes the colour as a style-sheet rgba() string, with alpha as alphaF's 0-to-1 fraction, so a
// colour from withOpacity keeps its transparency.
QString rgba(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// One sheet styles the bar, its items and every drop-down menu. %1 is the surface background; %2
// is the muted colour at 35 % opacity, used for borders and separators; %3 is the text colour; %4
// is the accent at 12 % opacity, the highlight for selected or pressed items; %5 is the text
// colour at 38 % opacity, used for disabled items.
QString menuStyle(const AppColors& c) {
  return QStringLiteral(
             "QMenuBar { background: %1; border-bottom: 1px solid %2; padding: 2px 8px; }"
             "QMenuBar::item { color: %3; font-size: 14px; font-weight: 500; padding: 6px 12px;"
             " background: transparent; border-radius: 6px; }"
             "QMenuBar::item:selected, QMenuBar::item:pressed { background: %4; }"
             "QMenu { background: %1; border: 1px solid %2; padding: 4px; }"
             "QMenu::item { color: %3; font-size: 14px; font-weight: 500; padding: 6px 28px 6px 14px;"
             " border-radius: 6px; }"
             "QMenu::item:selected { background: %4; }"
             "QMenu::item:disabled { color: %5; }"
             "QMenu::separator { height: 1px; background: %2; margin: 4px 8px; }")
      .arg(rgba(c.surface), rgba(AppColors::withOpacity(c.muted, 0.35)), rgba(c.text),
           rgba(AppColors::withOpacity(c.accent, 0.12)), rgba(AppColors::withOpacity(c.text, 0.38)));
}

// A child of the bar, so it is destroyed with the bar; it remembers the brightness its current
// sheet was built for.
class MenuBarStyler final : public QObject {
 public:
  explicit MenuBarStyler(QMenuBar* bar) : QObject(bar), bar_(bar) {
    bar->installEventFilter(this);
    apply();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The window's theme can change at any time; restyle once per change
    // (setting the style sheet itself sends a StyleChange).
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) &&
        brightnessOf(bar_) != builtFor_) {
      apply();
    }
    // The filter only watches: returning false lets the bar handle every event as usual.
    return false;
  }

 private:
  void apply() {
    // builtFor_ is set before setStyleSheet, so the StyleChange that call sends finds the
    // brightness unchanged and does not restyle again.
    builtFor_ = brightnessOf(bar_);
    bar_->setStyleSheet(menuStyle(AppColors::of(builtFor_)));
  }
  QMenuBar* bar_;
  // Only a starting value; the constructor's apply() overwrites it at once.
  Brightness builtFor_ = Brightness::light;
};

// Deleted when closed, so every call makes a fresh dialog and the caller neither keeps nor frees
// it.
QDialog* plainDialog(QWidget* parent, const QString& title, const QString& objectName) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setMinimumWidth(360);
  return dialog;
}

void addOkButton(QDialog* dialog, QVBoxLayout* layout) {
  // The toolkit's own OK label, as every dialog on the desktop has it.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
    // The style's stock icon would sit beside the label on some themes.
    ok->setIcon(QIcon());
    // A dynamic property that style-sheet selectors can match, on a button wide enough for a short
    // label.
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setMinimumWidth(88);
  }
  // Only accepted is connected: the box holds nothing but OK, and Escape still closes the dialog
  // through QDialog's own reject.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace

DesktopMenuShell::DesktopMenuShell(ProviderScope& scope, std::shared_ptr<InspectorHost> actions, Navigator* navigator,
                                   QWidget* parent)
    : QMenuBar(parent), scope_(scope), actions_(std::move(actions)), fixedNavigator_(navigator) {
  setObjectName(QStringLiteral("desktopMenuBar"));
  // The bar is part of the window on every desktop, never a global menu.
  setNativeMenuBar(false);
  // A shell built without a host makes its own, so the result commands always have a target.
  if (!actions_) actions_ = std::make_shared<DefaultInspectorHost>(scope.read(inspectorProvider));
  new MenuBarStyler(this);

  namespace mt = menu_text;
  using mt::withMnemonic;
  openFile_ = makeAction("actionOpenFile", withMnemonic(mt::openFile(), 0), &DesktopMenuShell::openFile,
                         mt::openFileShortcut());
  settings_ = makeAction("actionSettings", withMnemonic(mt::settings(), 0), &DesktopMenuShell::openSettings,
                         mt::settingsShortcut());
  copy_ = makeAction("actionCopyResult", withMnemonic(l10n().copySanitizedMarkdown(), 0), &DesktopMenuShell::copyResult);
  save_ = makeAction("actionSaveMarkdown", withMnemonic(mt::saveMarkdown(), 0), &DesktopMenuShell::saveResult,
                     mt::saveShortcut());
  share_ = makeAction("actionShare", withMnemonic(mt::share(), 1), &DesktopMenuShell::shareResult);
  chatGpt_ = makeAction("actionOpenChatGpt", withMnemonic(mt::openChatGpt(), 12), &DesktopMenuShell::openChatGpt);
  claude_ = makeAction("actionOpenClaude", withMnemonic(mt::openClaude(), 9), &DesktopMenuShell::openClaude);
  batch_ = makeAction("actionBatch", withMnemonic(mt::batchSanitize(), 0), &DesktopMenuShell::openBatch,
                      mt::batchShortcut());
  shortcuts_ = makeAction("actionKeyboardShortcuts", withMnemonic(mt::keyboardShortcuts(), 0),
                          &DesktopMenuShell::keyboardShortcuts, mt::helpShortcut());
  about_ = makeAction("actionAbout", withMnemonic(mt::about(), 0), &DesktopMenuShell::about);
  quit_ = makeAction("actionQuit", withMnemonic(mt::quit(), 0), &DesktopMenuShell::quit, mt::quitShortcut());
  // Quit and the back keys also work while the bar is hidden (the
  // introduction covers the window): a hidden bar's shortcuts are off, so
  // they belong to the widget the bar sits in.
  QWidget* holder = parentWidget() != nullptr ? parentWidget() : this;
  holder->addAction(quit_);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
    auto* shortcut = new QShortcut(keys, holder, this, &DesktopMenuShell::back, Qt::WindowShortcut);
    shortcut->setObjectName(QStringLiteral("backShortcut"));
  }
  // F10 opens the first menu, as on the other desktop applications; the bar
  // owns it, so it is off while the bar is hidden.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this, this, &DesktopMenuShell::openFirstMenu,
                                Qt::WindowShortcut);
  menuKey->setObjectName(QStringLiteral("menuBarShortcut"));

  // The menus go in the order File, Actions, Help; openFirstMenu opens whichever is first, so File
  // must stay at the front.
  QMenu* file = addMenu(mt::fileMenu());
  file->setObjectName(QStringLiteral("menuFile"));
  file->addAction(openFile_);
  file->addSeparator();
  file->addAction(settings_);
  file->addSeparator();
  file->addAction(quit_);

  QMenu* actionsMenu = addMenu(mt::actionsMenu());
  actionsMenu->setObjectName(QStringLiteral("menuActions"));
  actionsMenu->addAction(copy_);
  actionsMenu->addSeparator();
  actionsMenu->addAction(save_);
  actionsMenu->addAction(share_);
  actionsMenu->addSeparator();
  actionsMenu->addAction(chatGpt_);
  actionsMenu->addAction(claude_);
  actionsMenu->addSeparator();
  actionsMenu->addAction(batch_);

  QMenu* help = addMenu(mt::helpMenu());
  help->setObjectName(QStringLiteral("menuHelp"));
  help->addAction(shortcuts_);
  help->addSeparator();
  help->addAction(about_);

  // Connects every source of updateActions' decision, then calls it once so the bar starts in the
  // right state before anything changes.
  connect(&scope_.read(inspectorProvider), &Listenable::changed, this, &DesktopMenuShell::updateActions);
  connect(&scope_.read(onboardingStatusProvider), &Listenable::changed, this, &DesktopMenuShell::updateActions);
  // A shell that has no navigator at this point never follows page changes, only the inspector
  // state and the onboarding status.
  if (Navigator* nav = this->navigator()) connect(nav, &Navigator::changed, this, &DesktopMenuShell::updateActions);
  updateActions();
}

// Each action is a child of the bar. An empty key sequence leaves the action without any shortcut
// or shortcut context.
QAction* DesktopMenuShell::makeAction(const char* objectName, const QString& text, void (DesktopMenuShell::*slot)(),
                                      const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(objectName));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // The shortcuts work wherever the focus is in the window, without a
    // click on the bar first.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  connect(action, &QAction::triggered, this, slot);
  return action;
}

void DesktopMenuShell::updateActions() {
  const Navigator* nav = navigator();
  // The bar is live only after onboarding has completed, and only on a page that does not cover
  // the window. Without a navigator, no page counts as covering.
  active_ = scope_.read(onboardingStatusProvider).value() == OnboardingStatus::completed &&
            !(nav != nullptr && pageHidesMenus(nav->currentPath()));
  const bool result = active_ && scope_.read(inspectorProvider).value().isSuccess();
  // Example: during the first-launch introduction active_ is false, so only Quit stays enabled and
  // the bar is hidden. On the home page after a successful run, all eleven actions are enabled.
  for (QAction* a : {openFile_, settings_, batch_, shortcuts_, about_}) a->setEnabled(active_);
  // Leaving the program is always possible, the introduction included.
  quit_->setEnabled(true);
  for (QAction* a : {copy_, save_, share_, chatGpt_, claude_}) a->setEnabled(result);
  setVisible(active_);
}

// A navigator passed to the constructor wins; otherwise the application's navigator is looked up
// anew on each call, and callers allow for null.
Navigator* DesktopMenuShell::navigator() const { return fixedNavigator_ != nullptr ? fixedNavigator_ : appNavigator(); }

// The page that commands act on and anchor their feedback to; null without a navigator, which
// makes most commands return at once.
QWidget* DesktopMenuShell::from() const {
  Navigator* nav = navigator();
  return nav != nullptr ? nav->currentPage() : nullptr;
}

template <typename F>
void DesktopMenuShell::withResult(F&& action) {
  // Read once, when the command runs: a run that ended since the menu
  // was built decides.
  const InspectorState state = scope_.read(inspectorProvider).value();
  QWidget* view = from();
  if (!state.isSuccess() || view == nullptr) return;
  action(view, state.success());
}

// Dismisses every visible sheet in the window, not only the top one, and reports whether any was
// open. Commands that change the page call it first so that nothing stays open over the new page.
bool DesktopMenuShell::closeSheets() {
  bool closed = false;
  for (AdaptiveModal* sheet : window()->findChildren<AdaptiveModal*>()) {
    if (!sheet->isVisible()) continue;
    sheet->dismiss();
    closed = true;
  }
  return closed;
}

void DesktopMenuShell::openFile() {
  closeSheets();
  QWidget* view = from();
  if (view == nullptr) return;
  // On the batch screen, Open File adds to the batch instead of replacing the inspector's
  // document.
  if (auto* batch = qobject_cast<BatchScreen*>(view)) return batch->handleChooseFiles();
  actions_->openFile(view);
}

void DesktopMenuShell::openSettings() {
  closeSheets();
  const QString settings = routes::kSettings;
  // When Settings is already in the stack, the navigator returns to it instead of pushing a second
  // copy; the host opens the route only otherwise.
  if (Navigator* nav = navigator(); nav != nullptr && nav->popTo(settings)) return;
  if (QWidget* view = from()) actions_->openRoute(view, settings);
}

void DesktopMenuShell::openBatch() {
  closeSheets();
  if (QWidget* view = from()) actions_->openBatch(view);
}

void DesktopMenuShell::quit() {
  closeSheets();
  // Closing the window sends the usual close event, so whatever the window does on close still
  // runs.
  window()->close();
}

void DesktopMenuShell::back() {
  // The sheet on top goes first, whatever inside it has the focus.
  const QList<AdaptiveModal*> sheets = window()->findChildren<AdaptiveModal*>();
  // Walked from the end of the list: the last visible sheet found is taken as the top one, and a
  // single press closes only that sheet.
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
    if ((*it)->isVisible()) return (*it)->dismiss();
  }
  // At the first page there is nothing to leave: the result stays. The
  // first-launch introduction is that first page; the replayed one is a
  // page over the settings and leaves like any other.
  Navigator* nav = navigator();
  if (nav == nullptr) return;
  // Example: the introduction replayed from the settings has the onboarding path, so Escape pops
  // back to the settings even though active_ is false there.
  if (active_ || pageHidesMenus(nav->currentPath())) nav->pop();
}

void DesktopMenuShell::openFirstMenu() {
  const QList<QAction*> menus = actions();
  // F10 does nothing while the bar is inactive or holds no menus.
  if (!active_ || menus.isEmpty()) return;
  setActiveAction(menus.first());
  // As Alt+F does: the first item is highlighted, ready for Enter.
  if (QMenu* menu = menus.first()->menu()) {
    for (QAction* item : menu->actions()) {
      // The first item that is neither a separator nor disabled gets the highlight. With the File
      // menu built above and the bar active, that is Open File.
      if (item->isSeparator() || !item->isEnabled()) continue;
      menu->setActiveAction(item);
      break;
    }
  }
}

// Each result command hands its host call to withResult, which supplies the current page and the
// success read when the command runs.
void DesktopMenuShell::copyResult() {
  withResult([this](QWidget* v, const InspectorSuccess& s) { actions_->copyResult(v, s); });
}

void DesktopMenuShell::saveResult() {
  withResult([this](QWidget* v, const InspectorSuccess& s) { actions_->saveResultMarkdown(v, s); });
}

void DesktopMenuShell::shareResult() {
  withResult([this](QWidget* v, const InspectorSuccess& s) { actions_->shareResultMarkdown(v, s); });
}

void DesktopMenuShell::openChatGpt() {
  withResult([this](QWidget* v, const InspectorSuccess& s) { actions_->openInAiApp(v, s, AiApp::chatgpt); });
}

void DesktopMenuShell::openClaude() {
  withResult([this](QWidget* v, const InspectorSuccess& s) { actions_->openInAiApp(v, s, AiApp::claude); });
}

void DesktopMenuShell::keyboardShortcuts() { showKeyboardShortcuts(window()); }

void DesktopMenuShell::about() { showAbout(window()); }

// Builds a fresh dialog on each call and shows it with open(), so the window behind it stays
// usable and the dialog deletes itself on close.
void DesktopMenuShell::showKeyboardShortcuts(QWidget* parent) {
  namespace mt = menu_text;
  QDialog* dialog = plainDialog(parent, mt::keyboardShortcuts(), QStringLiteral("keyboardShortcutsDialog"));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(14);
  auto* title = new QLabel(mt::keyboardShortcuts(), dialog);
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  layout->addWidget(title);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(48);
  grid->setVerticalSpacing(10);
  // The rows reuse the key sequences the actions are given. Instant Sanitize has no action in this
  // bar, so its keys appear only in this list.
  const std::pair<QString, QKeySequence> rows[] = {{mt::openFile(), mt::openFileShortcut()},
                                                   {mt::saveMarkdown(), mt::saveShortcut()},
                                                   {mt::batchSanitize(), mt::batchShortcut()},
                                                   {mt::settings(), mt::settingsShortcut()},
                                                   {mt::quit(), mt::quitShortcut()},
                                                   {mt::keyboardShortcuts(), mt::helpShortcut()},
                                                   {mt::instantSanitize(), mt::instantSanitizeShortcut()}};
  int row = 0;
  for (const auto& [label, keys] : rows) {
    grid->addWidget(new QLabel(label, dialog), row, 0);
    // NativeText spells the keys the platform's way, for example with the Command symbol on macOS
    // and "Ctrl+" elsewhere.
    auto* accel = new QLabel(keys.toString(QKeySequence::NativeText), dialog);
    accel->setObjectName(QStringLiteral("shortcutAccelerator"));
    accel->setProperty("textStyle", QStringLiteral("bodySmall"));
    accel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(accel, row, 1);
    ++row;
  }
  layout->addLayout(grid);
  addOkButton(dialog, layout);
  dialog->open();
}

void DesktopMenuShell::showAbout(QWidget* parent) {
  QDialog* dialog = plainDialog(parent, menu_text::about(), QStringLiteral("aboutDialog"));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(32, 24, 32, 16);
  layout->setSpacing(6);
  auto* icon = new QLabel(dialog);
  // The accent is read from the parent's colours when the dialog opens; a later theme change does
  // not recolour this icon.
  icon->setPixmap(appIcon(IconKind::shield, appColors(parent).accent, 40).pixmap(40, 40));
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  auto* title = new QLabel(l10n().appTitle(), dialog);
  title->setObjectName(QStringLiteral("aboutTitle"));
  title->setProperty("textStyle", QStringLiteral("headlineSmall"));
  layout->addWidget(title, 0, Qt::AlignHCenter);
  // The version only once it is known; nothing stands in for it.
  const VersionInfoService* info = PlatformServices::instance().versionInfo();
  // A missing version service and an empty version have the same result: no version line.
  const QString version = info != nullptr ? info->version() : QString();
  if (!version.isEmpty()) {
    auto* line = new QLabel(l10n().settingsAppVersion(version), dialog);
    line->setObjectName(QStringLiteral("aboutVersion"));
    line->setProperty("textStyle", QStringLiteral("muted"));
    layout->addWidget(line, 0, Qt::AlignHCenter);
  }
  layout->addSpacing(12);
  auto* promise = new QLabel(menu_text::aboutPromise(), dialog);
  promise->setObjectName(QStringLiteral("aboutPromise"));
  // Two sentences: wrapped in the dialog's width, not one line as wide as
  // the screen.
  promise->setWordWrap(true);
  promise->setAlignment(Qt::AlignHCenter);
  // Wrapping is laid out against this minimum, which is wider than plainDialog's minimum of 360.
  promise->setMinimumWidth(380);
  layout->addWidget(promise);
  layout->addSpacing(8);
  addOkButton(dialog, layout);
  dialog->open();
}

}  // namespace pellorin
