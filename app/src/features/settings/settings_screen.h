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
// The Instant Sanitize tile talks to the desktop integration through a
// HotkeyBackend: DesktopHotkeyBackend unless a factory is set (screenshot
// scenes, tests).
//
// GUI thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "core/screens/settings/hotkey_backend.h"
#include "features/settings/settings_widgets.h"

class QBoxLayout;
class QScrollArea;
class QToolButton;

namespace pellorin {

class ProviderScope;

namespace settings {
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
  [[nodiscard]] QString versionText() const { return version_; }
  // The row with this title in what is shown now; null when none.
  [[nodiscard]] settings::SettingsRow* row(const QString& title) const;
  [[nodiscard]] settings::ChunkBudgetTile* chunkBudgetTile() const { return budgetTile_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void followBrightness();
  QWidget* buildTwoPane();
  QWidget* buildOneColumn();
  QWidget* buildCategoryContent(Category category, QWidget* parent);
  void addCategoryRows(Category category, QBoxLayout* column, QWidget* parent);
  settings::SettingsRow* addRow(QBoxLayout* column, QWidget* parent, settings::SettingsIcon icon,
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
  bool built_ = false;
  bool builtDark_ = false;
  QToolButton* back_ = nullptr;
  QBoxLayout* root_ = nullptr;
  QWidget* body_ = nullptr;
  settings::ChunkBudgetTile* budgetTile_ = nullptr;
  settings::SettingsRow* shareRow_ = nullptr;
  settings::SettingsRow* clearRow_ = nullptr;
};

}  // namespace pellorin
