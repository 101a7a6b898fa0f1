// SettingsScreen: the page behind "/settings". It gathers every user
// setting that is not on the inspector: the chunk budget, the OCR
// languages, the links to the pattern library, custom rules and allowlist,
// the Instant Sanitize hot-key switch, the theme, the crash log, and the
// help, feedback and legal links.
//
// At 760 px or wider it shows two panes (categories on the left, the
// selected category on the right); narrower, one column of sections. The
// screen keeps only the selected category (Sanitization Engine on every
// opening) and the version text; every setting lives in the controller or
// provider that owns it.
//
// The widgets of a layout are built the first time it is needed (the
// two-pane's category pages on their first selection) and kept; sync()
// shows the layout, the category and the crash log in them. A new theme
// builds them again, as their colours are drawn in.
//
// The Instant Sanitize tile talks to the desktop integration through a
// HotkeyBackend: DesktopHotkeyBackend unless a factory is set (screenshot
// scenes, tests).
//
// GUI thread only.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "core/screens/settings/hotkey_backend.h"
#include "features/settings/settings_widgets.h"

class QBoxLayout;
class QStackedWidget;
class QToolButton;

namespace pellorin {

class ProviderScope;

namespace settings {
class CategoryButton;
class ChunkBudgetTile;
}  // namespace settings

class SettingsScreen : public QWidget {
  Q_OBJECT
 public:
  enum class Category { engine, rules, desktop, appearance, diagnostics, legal };
  using HotkeyBackendFactory = std::function<std::shared_ptr<HotkeyBackend>(ProviderScope&)>;
  static constexpr int kTwoPaneMinWidth = 760;

  // `hotkeyBackend` makes the Instant Sanitize tile's backend each time the
  // desktop category is shown; empty means the desktop integration of
  // `scope` (DesktopHotkeyBackend).
  explicit SettingsScreen(ProviderScope& scope, QWidget* parent = nullptr, HotkeyBackendFactory hotkeyBackend = {});

  [[nodiscard]] bool isTwoPane() const { return twoPane_; }
  [[nodiscard]] Category category() const { return category_; }
  void selectCategory(Category category);
  // The row with this title in what is shown now; null when none.
  [[nodiscard]] settings::SettingsRow* row(const QString& title) const;
  // The chunk budget tile in what is shown now; null when none.
  [[nodiscard]] settings::ChunkBudgetTile* chunkBudgetTile() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void sync();
  void rebuildForTheme();
  void followBrightness();
  [[nodiscard]] QWidget* shownContent() const;
  QWidget* buildTwoPane();
  QWidget* buildOneColumn();
  QWidget* categoryPage(Category category);
  QWidget* buildCategoryContent(Category category, QWidget* parent);
  void addCategoryRows(Category category, QBoxLayout* column, QWidget* parent);
  settings::SettingsRow* addRow(QBoxLayout* column, QWidget* parent, IconKind icon,
                                const QString& title, const QString& subtitle, settings::TrailingMark mark, std::function<void()> action);
  QWidget* themeSelector(QWidget* parent);
  void refreshCrashRows();
  void shareCrashLog();
  void clearCrashLog();
  void openRoute(const QString& path);

  ProviderScope& scope_;
  HotkeyBackendFactory hotkeyBackend_;
  Category category_ = Category::engine;
  QString version_;
  bool twoPane_ = false;
  bool builtDark_ = false;
  QToolButton* back_ = nullptr;
  QBoxLayout* root_ = nullptr;
  QWidget* oneColumn_ = nullptr;
  QWidget* twoPaneBody_ = nullptr;
  QList<settings::CategoryButton*> categoryButtons_;
  QStackedWidget* pages_ = nullptr;
  std::array<QWidget*, 6> categoryPages_{};
  // Every layout built so far has its own; all follow the state.
  QList<settings::ChunkBudgetTile*> budgetTiles_;
  QList<settings::SettingsRow*> shareRows_;
  QList<settings::SettingsRow*> clearRows_;
};

}  // namespace pellorin
