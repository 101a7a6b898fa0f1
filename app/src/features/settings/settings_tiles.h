// The settings rows that hold state of their own: the chunk budget, the OCR
// languages, the theme (one-column layout) and the Instant Sanitize tile.
//
// Each tile only reads and writes through the controller or callback it is
// given; continuations after a wait check that the tile still exists
// (QPointer). GUI thread only.
#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/screens/settings/hotkey_backend.h"
#include "features/settings/settings_rules.h"
#include "features/settings/settings_widgets.h"
#include "kit/views/toggle_switch.h"

class QBoxLayout;
class QLabel;
class QToolButton;

namespace pellorin {
class ProviderScope;
class OcrLanguageController;
class ThemeModeController;
}  // namespace pellorin

namespace pellorin::settings {

class ChunkBudgetTile : public QWidget {
  Q_OBJECT
 public:
  // `onChange` receives the clamped new budget.
  ChunkBudgetTile(int budget, std::function<void(int)> onChange, QWidget* parent = nullptr);
  void setBudget(int budget);
  [[nodiscard]] int budget() const { return budget_; }
  [[nodiscard]] QToolButton* minusButton() const { return minus_; }
  [[nodiscard]] QToolButton* plusButton() const { return plus_; }
  [[nodiscard]] QString valueText() const;
  // Whether the controls stand on a line of their own (narrow rows).
  [[nodiscard]] bool stacked() const { return stacked_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();
  int budget_;
  std::function<void(int)> onChange_;
  QLabel* value_;
  QToolButton* minus_;
  QToolButton* plus_;
  QWidget* controls_;
  QBoxLayout* textColumn_;
  QBoxLayout* topRow_;
  bool stacked_ = false;
};

// "OCR Languages"; a tap opens the "Select OCR languages" dialog.
class OcrLanguagesTile : public SettingsRow {
  Q_OBJECT
 public:
  OcrLanguagesTile(OcrLanguageController& controller, QWidget* parent = nullptr);
  // Opens the dialog; public for tests and the screenshot scene.
  QWidget* openDialog();

 private:
  OcrLanguageController& controller_;
};

// "Theme" row whose tap opens a dialog of the three modes.
class ThemeModeTile : public SettingsRow {
  Q_OBJECT
 public:
  ThemeModeTile(ThemeModeController& controller, QWidget* parent = nullptr);
  QWidget* openDialog();

 private:
  void refresh();
  ThemeModeController& controller_;
};

// The theme's label and icon.
[[nodiscard]] QString themeModeLabel(int mode);
[[nodiscard]] IconKind themeModeIcon(int mode);

// Built once; every answer of the host updates it in place (sync). It asks
// the host again each time it comes back on screen, so opening the desktop
// settings re-arms the hot key when the stored switch is on.
class InstantSanitizeTile : public QWidget {
  Q_OBJECT
 public:
  // `backend` may be null: the tile then shows the unavailable card.
  InstantSanitizeTile(std::shared_ptr<HotkeyBackend> backend, QWidget* parent = nullptr);
  [[nodiscard]] const HotkeyTileState& state() const { return state_; }
  // The switch and the banner's button while they are part of the state;
  // null otherwise.
  [[nodiscard]] ToggleSwitch* toggle() const;
  [[nodiscard]] QAbstractButton* accessibilityButton() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 Q_SIGNALS:
  // After every change of what the tile shows (tests).
  void stateShown();

 private:
  void start();
  void present(bool loaded, std::optional<DesktopIntegrationCaps> caps, bool storedSwitch);
  void sync();
  QWidget* buildUnavailableCard(QWidget* parent);
  QWidget* buildSwitchRow(QWidget* parent);
  QWidget* buildBanner(QWidget* parent);
  void arrangeBanner(bool wide);
  void changeSwitch(bool on);
  void requestAccessibility();

  std::shared_ptr<HotkeyBackend> backend_;
  std::optional<DesktopIntegrationCaps> caps_;
  HotkeyTileState state_;
  QWidget* unavailableCard_;
  QWidget* switchRow_;
  QLabel* subtitle_ = nullptr;
  ToggleSwitch* switch_ = nullptr;
  QFrame* banner_;
  QLabel* bannerIcon_ = nullptr;
  QLabel* bannerTitle_ = nullptr;
  QLabel* bannerText_ = nullptr;
  QAbstractButton* accessibilityButton_ = nullptr;
  bool bannerWide_ = true;
  bool askAgain_ = false;  // hidden since the host last answered
};

}  // namespace pellorin::settings
