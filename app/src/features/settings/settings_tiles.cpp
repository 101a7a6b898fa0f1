/*
 * Builds the settings tiles that keep state of their own: a chunk-budget stepper, an OCR-language
 * row with a checkbox dialog, a theme row with a radio dialog, and the Instant Sanitize tile. Each
 * tile reads its value from a controller or backend and writes only through it. The dialogs edit a
 * working copy, and an answer applies it. The Instant Sanitize tile asks its HotkeyBackend
 * asynchronously through whenFinished, turns each answer into a HotkeyTileState with present(),
 * and sync() shows or hides its three prebuilt parts. Each continuation checks a QPointer first,
 * because the tile may be destroyed while it waits.
 */
#include "features/settings/settings_tiles.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QHideEvent>
#include <QToolButton>

#include "kit/theme/app_theme.h"
#include "core/services/ocr_language_controller.h"
#include "core/theme/theme_mode_controller.h"
#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"

namespace pellorin::settings {
namespace {

// Runs `f` with the future's result on the context's thread once it is
// finished, and not at all when the context is gone first. A watcher, so an
// answer that is ready already is delivered too.
template <typename T, typename F>
void whenFinished(QFuture<T> future, QObject* context, F f) {
  // The watcher is a child of the context, so it dies with the context. A slot connected with the
  // context as receiver is also never called once the context is gone.
  auto* watcher = new QFutureWatcher<T>(context);
  // The connection must exist before setFuture below, or a finished signal for a future that is
  // already done could be missed.
  QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, f = std::move(f)]() mutable {
    // deleteLater rather than delete, because the watcher is still emitting the signal that runs
    // this slot.
    watcher->deleteLater();
    if constexpr (std::is_void_v<T>) {
      f();
    } else {
      f(watcher->future().result());
    }
  });
  watcher->setFuture(std::move(future));
}

// PlainText keeps markup-like characters in translated strings from being read as rich text. Word
// wrap lets long subtitles take more lines instead of widening the row.
QLabel* styledLabel(const QString& text, const char* style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setProperty("textStyle", QString::fromLatin1(style));
  label->setWordWrap(true);
  return label;
}

// The button shows only an icon, so the tooltip doubles as its accessible name. The fixed 34×34
// box keeps the minus and plus buttons the same size around the value.
QToolButton* roundIconButton(IconKind icon, const QString& tooltip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(appIcon(icon, appColors(parent).accent, 18));
  button->setIconSize({18, 18});
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedSize(34, 34);
  return button;
}

// The dialog frame the settings use: title, content, then right-aligned buttons.
struct DialogFrame {
  QWidget* root;
  QVBoxLayout* body;
  QHBoxLayout* buttons;
};

DialogFrame dialogFrame(const QString& title, QWidget* parent) {
  auto* root = new QWidget(parent);
  auto* column = new QVBoxLayout(root);
  // The stretch factor of 1 lets the body take any spare height, which keeps the buttons row at
  // the bottom. The stretch added before the buttons pushes every button added later to the right.
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  column->addWidget(styledLabel(title, "headlineSmall", root));
  auto* body = new QVBoxLayout;
  body->setSpacing(2);
  column->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  column->addLayout(buttons);
  return {root, body, buttons};
}

QPushButton* dialogButton(const QString& text, const char* variant, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setMinimumWidth(96);
  return button;
}

}  // namespace

// --- Chunk budget -----------------------------------------------------------

ChunkBudgetTile::ChunkBudgetTile(int budget, std::function<void(int)> onChange, QWidget* parent)
    : QWidget(parent), budget_(budget), onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("chunkBudgetTile"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 10, 12, 10);
  outer->setSpacing(6);
  topRow_ = new QHBoxLayout;
  topRow_->setSpacing(16);
  auto* icon = new QLabel(this);
  // The icon colour is read once here, from the parent's palette when there is one. A later theme
  // change does not repaint it; the screen builds its widgets again instead.
  icon->setPixmap(appIcon(IconKind::split, appColors(parent ? parent : this).accent, 22).pixmap(22, 22));
  icon->setFixedSize(22, 22);
  topRow_->addWidget(icon, 0, Qt::AlignVCenter);
  textColumn_ = new QVBoxLayout;
  textColumn_->setSpacing(2);
  auto* title = new QLabel(l10n().settingsChunkBudget(), this);
  QFont f = title->font();
  f.setWeight(QFont::DemiBold);
  f = AppTheme::scaled(f, 1.05);
  title->setFont(f);
  textColumn_->addWidget(title);
  auto* subtitle = styledLabel(l10n().settingsChunkBudgetSubtitle(), "muted", this);
  textColumn_->addWidget(subtitle);
  topRow_->addLayout(textColumn_, 1);

  controls_ = new QWidget(this);
  auto* controlRow = new QHBoxLayout(controls_);
  controlRow->setContentsMargins(0, 0, 0, 0);
  controlRow->setSpacing(4);
  minus_ = roundIconButton(IconKind::minus, l10n().settingsChunkBudgetDecrease(), this);
  plus_ = roundIconButton(IconKind::plus, l10n().settingsChunkBudgetIncrease(), this);
  value_ = new QLabel(this);
  value_->setAlignment(Qt::AlignCenter);
  value_->setMinimumWidth(56);
  value_->setMaximumWidth(110);
  QFont vf = value_->font();
  vf.setWeight(QFont::DemiBold);
  value_->setFont(vf);
  controlRow->addWidget(minus_);
  controlRow->addWidget(value_);
  controlRow->addWidget(plus_);
  topRow_->addWidget(controls_, 0, Qt::AlignVCenter);
  outer->addLayout(topRow_);

  // Clicks do not change budget_ themselves; they only report the clamped value through onChange_.
  // The owner must call setBudget for the label to move. Widening to long long keeps budget_ ±
  // kChunkBudgetStep from overflowing int near its limits before clampChunkBudget sees it.
  connect(minus_, &QToolButton::clicked, this,
          [this] { if (onChange_) onChange_(clampChunkBudget(static_cast<long long>(budget_) - kChunkBudgetStep)); });
  connect(plus_, &QToolButton::clicked, this,
          [this] { if (onChange_) onChange_(clampChunkBudget(static_cast<long long>(budget_) + kChunkBudgetStep)); });
  setBudget(budget);
}

QString ChunkBudgetTile::valueText() const { return value_->text(); }

void ChunkBudgetTile::setBudget(int budget) {
  budget_ = budget;
  // The default QLocale formats the number, so digit grouping follows the user's locale.
  value_->setText(chunkBudgetText(budget, QLocale()));
}

void ChunkBudgetTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void ChunkBudgetTile::relayout() {
  const bool narrow = width() < 480;
  // Only a crossing of the 480 px threshold moves widgets, so ordinary resizes cost nothing.
  // stacked_ starts false, which matches the constructor putting the controls in the top row.
  if (narrow == stacked_) return;
  stacked_ = narrow;
  // The layout installed in the constructor is a QVBoxLayout, which is what makes this cast hold.
  auto* outer = static_cast<QVBoxLayout*>(layout());
  if (narrow) {
    topRow_->removeWidget(controls_);
    outer->addWidget(controls_, 0, Qt::AlignLeft);
    // The 38 px inset is the 22 px icon plus the top row's 16 px spacing. It lines the stacked
    // controls up under the title text.
    controls_->setContentsMargins(38, 0, 0, 0);
  } else {
    outer->removeWidget(controls_);
    topRow_->addWidget(controls_, 0, Qt::AlignVCenter);
    controls_->setContentsMargins(0, 0, 0, 0);
  }
  updateGeometry();
}

// --- OCR languages ----------------------------------------------------------

OcrLanguagesTile::OcrLanguagesTile(OcrLanguageController& controller, QWidget* parent)
    : SettingsRow(IconKind::scanner, l10n().settingsOcrLanguages(), ocrLanguagesSubtitle(controller.value()),
                  TrailingMark::chevron, parent),
      controller_(controller) {
  // The subtitle follows the controller, so a change made anywhere, including this tile's dialog,
  // shows up in the row.
  connect(&controller_, &Listenable::changed, this, [this] { setSubtitle(ocrLanguagesSubtitle(controller_.value())); });
  connect(this, &QAbstractButton::clicked, this, [this] { openDialog(); });
}

QWidget* OcrLanguagesTile::openDialog() {
  QPointer<OcrLanguagesTile> self(this);
  // The dialog edits this shared copy, not the controller. Cancel or any dismissal throws it away,
  // and only OK writes it back. The checkbox lambdas and the answered handler share ownership of
  // it, so it lives as long as either needs it.
  auto working = std::make_shared<QStringList>(controller_.value());
  AdaptiveModal* modal = showAdaptiveModal(this, [working](AdaptiveModal* m) {
    DialogFrame frame = dialogFrame(l10n().settingsOcrDialogTitle(), m);
    auto* scroll = new QScrollArea(frame.root);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);
    // Three columns fill the table's rows in reading order of its columns.
    const auto& table = ocrLanguageTable();
    for (int i = 0; i < table.size(); ++i) {
      auto* box = new QCheckBox(table[i].label, list);
      box->setObjectName(QStringLiteral("ocr_") + table[i].code);
      box->setChecked(working->contains(table[i].code));
      box->setMinimumHeight(32);
      const QString code = table[i].code;
      QObject::connect(box, &QCheckBox::toggled, box,
                       [working, code](bool on) { *working = toggleOcrLanguage(*working, code, on); });
      // Boxes fill columns of five rows, top to bottom, then move right. For example, i = 7 lands
      // in row 2 of column 1.
      grid->addWidget(box, i % 5, i / 5);
    }
    // Row 5, just below the last box row, takes the spare height, so the checkboxes stay packed at
    // the top.
    grid->setRowStretch(5, 1);
    scroll->setWidget(list);
    frame.body->addWidget(scroll, 1);
    auto* cancel = dialogButton(l10n().settingsDialogCancel(), "text", frame.root);
    auto* ok = dialogButton(l10n().settingsDialogOk(), "filled", frame.root);
    ok->setStyleSheet(QStringLiteral("min-height: 40px; max-height: 40px; padding: 0 18px;"));
    cancel->setObjectName(QStringLiteral("ocrLanguagesCancel"));
    ok->setObjectName(QStringLiteral("ocrLanguagesOk"));
    m->setDefaultButton(ok);
    QObject::connect(cancel, &QPushButton::clicked, m, [m] { m->answer(false); });
    QObject::connect(ok, &QPushButton::clicked, m, [m] { m->answer(true); });
    frame.buttons->addWidget(cancel);
    frame.buttons->addWidget(ok);
    return frame.root;
  });
  connect(modal, &AdaptiveModal::answered, this, [self, working](const QVariant& v) {
    // Only a valid answer of true applies the working copy. An invalid variant, a false answer, or
    // a tile destroyed meanwhile leaves the controller untouched.
    if (!self || !v.isValid() || !v.toBool()) return;
    (void)self->controller_.setLanguages(*working);
  });
  return modal;
}

// --- Theme ------------------------------------------------------------------

QString themeModeLabel(int mode) {
  // Any value that is neither light nor dark, including system and out-of-range ints, falls
  // through to the System label. themeModeIcon does the same with the system icon.
  switch (static_cast<ThemeMode>(mode)) {
    case ThemeMode::light: return l10n().settingsThemeLight();
    case ThemeMode::dark: return l10n().settingsThemeDark();
    case ThemeMode::system: break;
  }
  return l10n().settingsThemeSystem();
}

IconKind themeModeIcon(int mode) {
  switch (static_cast<ThemeMode>(mode)) {
    case ThemeMode::light: return IconKind::sun;
    case ThemeMode::dark: return IconKind::moon;
    case ThemeMode::system: break;
  }
  return IconKind::systemMode;
}

ThemeModeTile::ThemeModeTile(ThemeModeController& controller, QWidget* parent)
    : SettingsRow(themeModeIcon(static_cast<int>(controller.value())), l10n().settingsTheme(),
                  themeModeLabel(static_cast<int>(controller.value())), TrailingMark::chevron, parent),
      controller_(controller) {
  connect(&controller_, &Listenable::changed, this, &ThemeModeTile::refresh);
  connect(this, &QAbstractButton::clicked, this, [this] { openDialog(); });
}

void ThemeModeTile::refresh() { setSubtitle(themeModeLabel(static_cast<int>(controller_.value()))); }

QWidget* ThemeModeTile::openDialog() {
  QPointer<ThemeModeTile> self(this);
  ThemeModeController* controller = &controller_;
  // The controller is captured by pointer, because the dialog builder and its clicks can outlive
  // this call. Each write is still guarded by the tile's QPointer.
  return showAdaptiveModal(this, [self, controller](AdaptiveModal* m) {
    DialogFrame frame = dialogFrame(l10n().settingsTheme(), m);
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
      auto* option = new QRadioButton(themeModeLabel(static_cast<int>(mode)), frame.root);
      option->setIcon(appIcon(themeModeIcon(static_cast<int>(mode)), appColors(m).text, 20));
      option->setChecked(controller->value() == mode);
      option->setMinimumHeight(40);
      // A click both applies the mode and closes the dialog, so there is no OK step. The radio
      // that starts checked reflects the mode at the moment the dialog opened.
      QObject::connect(option, &QRadioButton::clicked, m, [m, self, controller, mode] {
        if (self) controller->setThemeMode(mode);
        m->answer(true);
      });
      frame.body->addWidget(option);
    }
    frame.body->addStretch(1);
    return frame.root;
  });
}

// --- Instant Sanitize ------------------------------------------------------

InstantSanitizeTile::InstantSanitizeTile(std::shared_ptr<HotkeyBackend> backend, QWidget* parent)
    : QWidget(parent), backend_(std::move(backend)) {
  setObjectName(QStringLiteral("instantSanitizeTile"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  layout->addWidget(content);
  // All three parts are built up front and never rebuilt. sync() picks which of them are visible
  // for the current state.
  unavailableCard_ = buildUnavailableCard(content);
  column->addWidget(unavailableCard_);
  switchRow_ = buildSwitchRow(content);
  column->addWidget(switchRow_);
  banner_ = static_cast<QFrame*>(buildBanner(content));
  column->addWidget(banner_);
  start();
}

void InstantSanitizeTile::start() {
  // Without a backend the tile presents a loaded state with no capabilities and never contacts a
  // host.
  if (!backend_) {
    present(true, std::nullopt, false);
    return;
  }
  QPointer<InstantSanitizeTile> self(this);
  // The answer replaces everything the tile shows. It also rereads the stored switch from the
  // backend, so the switch reflects the saved preference rather than the tile's last shown value.
  whenFinished(backend_->start(), this, [self](std::optional<DesktopIntegrationCaps> caps) {
    if (!self) return;
    self->present(true, caps, self->backend_->storedSwitch());
  });
  // Until the host answers: nothing on the first start, what it said last
  // time on a later one.
  if (state_.kind == HotkeyTileKind::pending) present(false, std::nullopt, false);
}

QWidget* InstantSanitizeTile::buildUnavailableCard(QWidget* parent) {
  const AppColors& c = appColors(this);
  auto* card = new QFrame(parent);
  card->setProperty("card", true);
  card->setObjectName(QStringLiteral("hotkeyUnavailableCard"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(16);
  auto* icon = new QLabel(card);
  icon->setPixmap(appIcon(IconKind::desktop, c.accent, 24).pixmap(24, 24));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(styledLabel(l10n().settingsHotkey(), "titleMedium", card));
  texts->addWidget(styledLabel(l10n().settingsHotkeyUnavailable(), "muted", card));
  row->addLayout(texts, 1);
  return card;
}

QWidget* InstantSanitizeTile::buildSwitchRow(QWidget* parent) {
  const AppColors& c = appColors(this);
  auto* switchRow = new QWidget(parent);
  auto* row = new QHBoxLayout(switchRow);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(16);
  auto* icon = new QLabel(switchRow);
  icon->setPixmap(appIcon(IconKind::bolt, c.accent, 22).pixmap(22, 22));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(l10n().settingsHotkey(), switchRow);
  QFont f = title->font();
  f.setWeight(QFont::DemiBold);
  f = AppTheme::scaled(f, 1.05);
  title->setFont(f);
  texts->addWidget(title);
  subtitle_ = styledLabel(QString(), "muted", switchRow);
  subtitle_->setObjectName(QStringLiteral("hotkeySubtitle"));
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  switch_ = new ToggleSwitch(switchRow);
  switch_->setAccessibleName(l10n().settingsHotkey());
  connect(switch_, &ToggleSwitch::clicked, this, [this](bool on) { changeSwitch(on); });
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  return switchRow;
}

QWidget* InstantSanitizeTile::buildBanner(QWidget* parent) {
  const AppColors& c = appColors(this);
  auto* banner = new QFrame(parent);
  banner->setObjectName(QStringLiteral("accessibilityBanner"));
  banner->setStyleSheet(QStringLiteral("QFrame#accessibilityBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(AppColors::withOpacity(c.warning, 0.10).name(QColor::HexArgb),
                                 AppColors::withOpacity(c.warning, 0.55).name(QColor::HexArgb)));
  bannerIcon_ = new QLabel(banner);
  bannerIcon_->setPixmap(appIcon(IconKind::commandKey, c.warning, 22).pixmap(22, 22));
  bannerTitle_ = new QLabel(l10n().settingsPasteBackTitle(), banner);
  QFont bf = bannerTitle_->font();
  bf.setBold(true);
  bannerTitle_->setFont(bf);
  // On X11 no permission is asked: keystrokes can be sent when the display server offers XTest, so the text names
  // that, and the button checks again (a nested or remote display may gain it after a restart of the server).
  bannerText_ = styledLabel(l10n().settingsPasteBackText(), "muted", banner);
  auto* button = new QPushButton(l10n().settingsPasteBackCheckAgain(), banner);
  button->setProperty("variant", QStringLiteral("outlined"));
  accessibilityButton_ = button;
  connect(button, &QPushButton::clicked, this, &InstantSanitizeTile::requestAccessibility);
  // banner_ must be set before arrangeBanner, because arrangeBanner installs its layout on
  // banner_.
  banner_ = banner;
  // bannerWide_ starts true, so the first arrangement is the wide one until a resize says
  // otherwise.
  arrangeBanner(bannerWide_);
  return banner;
}

// The same widgets in new layouts: deleting a layout leaves its widgets to
// their parent.
void InstantSanitizeTile::arrangeBanner(bool wide) {
  // A widget can hold only one layout, so the old one goes first. The nested layouts it owns go
  // with it, while the banner's widgets stay children of banner_.
  delete banner_->layout();
  auto* bannerLayout = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, banner_);
  bannerLayout->setContentsMargins(14, 12, 14, 12);
  bannerLayout->setSpacing(12);
  if (wide) {
    bannerLayout->addWidget(bannerIcon_, 0, Qt::AlignVCenter);
    auto* t = new QVBoxLayout;
    t->addWidget(bannerTitle_);
    t->addWidget(bannerText_);
    bannerLayout->addLayout(t, 1);
    bannerLayout->addWidget(accessibilityButton_, 0, Qt::AlignVCenter);
  } else {
    auto* head = new QHBoxLayout;
    head->addWidget(bannerIcon_);
    head->addWidget(bannerTitle_, 1);
    bannerLayout->addLayout(head);
    bannerLayout->addWidget(bannerText_);
    bannerLayout->addWidget(accessibilityButton_, 0, Qt::AlignLeft);
  }
}

void InstantSanitizeTile::present(bool loaded, std::optional<DesktopIntegrationCaps> caps, bool storedSwitch) {
  // caps_ is kept so that changeSwitch can tell the host has answered, and can compute the
  // switch's resulting position from it.
  caps_ = std::move(caps);
  state_ = hotkeyTileState(loaded, caps_, storedSwitch);
  sync();
  Q_EMIT stateShown();
}

void InstantSanitizeTile::sync() {
  const bool switchRow = state_.kind == HotkeyTileKind::switchRow;
  unavailableCard_->setVisible(state_.kind == HotkeyTileKind::unavailable);
  switchRow_->setVisible(switchRow);
  // The banner appears only alongside the switch row, and only when the state asks for it.
  banner_->setVisible(switchRow && state_.showAccessibilityBanner);
  subtitle_->setText(state_.subtitle);
  switch_->setChecked(state_.switchOn);
  switch_->setEnabled(state_.switchEnabled);
}

ToggleSwitch* InstantSanitizeTile::toggle() const {
  // Null outside the switch-row state, even though the widget exists, so callers cannot act on a
  // hidden control.
  return state_.kind == HotkeyTileKind::switchRow ? switch_ : nullptr;
}

QAbstractButton* InstantSanitizeTile::accessibilityButton() const {
  return state_.kind == HotkeyTileKind::switchRow && state_.showAccessibilityBanner ? accessibilityButton_ : nullptr;
}

void InstantSanitizeTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At 460 px or wider, the banner puts its icon, text and button side by side; below that it
  // stacks them.
  const bool wide = event->size().width() >= 460;
  if (wide == bannerWide_) return;
  bannerWide_ = wide;
  arrangeBanner(wide);
}

void InstantSanitizeTile::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only a hide made by the application, such as leaving the desktop category, arms a new query. A
  // spontaneous hide from the window system, such as minimising, does not, so restoring the window
  // does not query the host again.
  if (!event->spontaneous()) askAgain_ = true;
}

void InstantSanitizeTile::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!askAgain_) return;
  askAgain_ = false;
  start();
}

void InstantSanitizeTile::changeSwitch(bool on) {
  // Before the host has answered there are no caps, and the click is ignored.
  if (!backend_ || !caps_) return;
  QPointer<InstantSanitizeTile> self(this);
  whenFinished(backend_->setEnabled(on), this, [self, on] {
    // The state may have changed while setEnabled ran, for example after a newer answer. So the
    // result is applied only if the tile is still showing the switch row.
    if (!self || !self->caps_ || self->state_.kind != HotkeyTileKind::switchRow) return;
    // The shown position comes from hotkeySwitchAfterChange with the current caps, so it can
    // differ from what the user clicked.
    self->state_.switchOn = hotkeySwitchAfterChange(on, *self->caps_);
    self->sync();
    Q_EMIT self->stateShown();
  });
}

void InstantSanitizeTile::requestAccessibility() {
  if (!backend_) return;
  QPointer<InstantSanitizeTile> self(this);
  // After the request completes, the capabilities are fetched again and presented in full, so a
  // permission granted meanwhile can hide the banner.
  whenFinished(backend_->requestAccessibility(), this, [self] {
    if (!self) return;
    whenFinished(self->backend_->caps(), self.data(), [self](DesktopIntegrationCaps caps) {
      if (!self) return;
      self->present(true, caps, self->backend_->storedSwitch());
    });
  });
}

}  // namespace pellorin::settings
