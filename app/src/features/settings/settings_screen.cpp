/*
 * Builds the settings screen as either a two-pane layout or a single scrolling column, chosen by
 * comparing the width with kTwoPaneMinWidth. The two-pane layout has a category list on the left
 * and one lazily built scrolling page per category on the right. sync() builds each body on first
 * need and keeps it, so crossing the width threshold afterwards only toggles visibility.
 * addCategoryRows supplies the rows for both layouts, and widgets that must follow services
 * (budget tiles, crash-log share and clear rows) are collected in lists. The constructor's
 * connections and refreshCrashRows update those lists. When brightness flips, rebuildForTheme
 * drops both bodies and every collected pointer, then sync() builds afresh.
 */
#include "features/settings/settings_screen.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include "core/providers/app_providers.h"
#include "core/screens/settings/desktop_hotkey_backend.h"
#include "core/services/document_export_service.h"
#include "core/services/ocr_language_controller.h"
#include "core/theme/theme_mode_controller.h"
#include "features/settings/feedback_dialog.h"
#include "core/bridge/engine_facts.h"
#include "features/settings/licenses_page.h"
#include "features/settings/link_services.h"
#include "features/settings/settings_tiles.h"
#include "pellorin/app/platform_services.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/ui_log.h"
#include "kit/views/app_icon_view.h"
#include "kit/views/back_button.h"
#include "kit/views/snack_bar.h"

namespace pellorin {
namespace {

using settings::SettingsRow;
using settings::TrailingMark;

// One category's texts and icon. Label and title differ only for rules, whose content header uses
// a longer title.
struct CategoryInfo {
  SettingsScreen::Category category;
  QString label;  // the category list
  QString title;  // the content's header
  QString description;
  IconKind icon;
};

const QList<CategoryInfo>& categoryTable() {
  using C = SettingsScreen::Category;
  // Built once on first use. Its order is the order of the category buttons, and sync() relies on
  // that to pair categoryButtons_[i] with entry i.
  static const QList<CategoryInfo> table = {
      {C::engine, l10n().settingsCategoryEngine(), l10n().settingsCategoryEngine(),
       l10n().settingsCategoryEngineDescription(), IconKind::settings},
      {C::rules, l10n().settingsCategoryRules(), l10n().settingsCategoryRulesTitle(),
       l10n().settingsCategoryRulesDescription(), IconKind::pattern},
      {C::desktop, l10n().settingsCategoryDesktop(), l10n().settingsCategoryDesktop(),
       l10n().settingsCategoryDesktopDescription(), IconKind::desktop},
      {C::appearance, l10n().settingsCategoryAppearance(), l10n().settingsCategoryAppearance(),
       l10n().settingsCategoryAppearanceDescription(), IconKind::palette},
      {C::diagnostics, l10n().settingsCategoryDiagnostics(), l10n().settingsCategoryDiagnostics(),
       l10n().settingsCategoryDiagnosticsDescription(), IconKind::report},
      {C::legal, l10n().settingsCategoryLegal(), l10n().settingsCategoryLegal(),
       l10n().settingsCategoryLegalDescription(), IconKind::licence},
  };
  return table;
}

QLabel* label(const QString& text, const char* style, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // Plain text keeps a localised string containing '<' from being read as rich text. A null style
  // sets no textStyle property.
  l->setTextFormat(Qt::PlainText);
  if (style != nullptr) l->setProperty("textStyle", QString::fromLatin1(style));
  return l;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  // The colour is fixed into the style sheet when the divider is built, so only a rebuild picks up
  // a new palette.
  line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(appColors(parent).cardBorder().name(QColor::HexArgb)));
  return line;
}

QFrame* outlinedPanel(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setProperty("card", true);
  return frame;
}

}  // namespace

namespace settings {

// One entry of the two-pane category list.
class CategoryButton : public QPushButton {
 public:
  CategoryButton(const QString& label, IconKind icon, QWidget* parent)
      : QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent), icon_(icon) {
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setIconSize({20, 20});
    setMinimumHeight(42);
  }

  // Icon colour, font weight and style sheet are all reapplied on each call, because they depend
  // on both the selection and the current palette.
  void setSelected(bool selected) {
    const AppColors& c = appColors(parentWidget());
    setChecked(selected);
    setIcon(appIcon(icon_, selected ? c.accent : c.muted, 20));
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: none; border-radius: 10px;"
                                 " background: transparent; color: %1; font-weight: %2; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:checked { background: %4; color: %5; }")
                      .arg(c.text.name(), selected ? QStringLiteral("bold") : QStringLiteral("normal"),
                           AppColors::withOpacity(c.accent, 0.06).name(QColor::HexArgb),
                           AppColors::withOpacity(c.accent, 0.14).name(QColor::HexArgb), c.accent.name()));
  }

 private:
  IconKind icon_;
};

}  // namespace settings

SettingsScreen::SettingsScreen(ProviderScope& scope, QWidget* parent, HotkeyBackendFactory hotkeyBackend)
    : QWidget(parent), scope_(scope), hotkeyBackend_(std::move(hotkeyBackend)) {
  setObjectName(QStringLiteral("settingsScreen"));
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground);
  // Without a version service the failure is only logged, and version_ keeps its default value for
  // the headers.
  if (VersionInfoService* info = PlatformServices::instance().versionInfo()) {
    version_ = info->version();
  } else {
    qCWarning(lcUi) << "Failed to read app version: no version information";
  }
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  root_->setSpacing(0);

  // App bar.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("settingsAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(12, 10, 20, 6);
  // Records the brightness the icons are drawn for, so followBrightness can tell whether anything
  // must be redrawn.
  builtDark_ = brightnessOf(this) == Brightness::dark;
  back_ = makeBackButton(bar, this);
  back_->setObjectName(QStringLiteral("settingsBack"));
  back_->setIcon(backIcon(this));
  barRow->addWidget(back_);
  barRow->addWidget(label(l10n().settingsTitle(), "appBarTitle", bar), 1);
  root_->addWidget(bar);

  // Crash-log changes update whichever share and clear rows exist at that moment.
  connect(&scope_.read(crashLogServiceProvider), &CrashLogService::changed, this, &SettingsScreen::refreshCrashRows);
  // Pushes the stored budget into every live tile, one per built layout, so a change made in one
  // layout also shows in the other.
  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, [this] {
    const int budget = scope_.read(sanitizeConfigProvider).value().chunkBudget;
    for (settings::ChunkBudgetTile* tile : budgetTiles_) tile->setBudget(budget);
  });
  // The width at construction may not be the final one. resizeEvent re-checks it and lets sync()
  // build the other body if needed.
  twoPane_ = width() >= kTwoPaneMinWidth;
  sync();
}

void SettingsScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Palette or style changes can switch light and dark while the screen is already shown.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) followBrightness();
}

void SettingsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followBrightness();
}

void SettingsScreen::followBrightness() {
  // Icons are drawn in the palette's colours, which are known only once the
  // screen is in its window.
  const bool dark = brightnessOf(this) == Brightness::dark;
  // A palette change that keeps the same brightness rebuilds nothing.
  if (dark == builtDark_) return;
  builtDark_ = dark;
  // The back button lives in the app bar, which is never rebuilt, so its icon is replaced here
  // directly.
  back_->setIcon(backIcon(this));
  // Not from inside the style change that is still being delivered.
  QMetaObject::invokeMethod(this, [this] { rebuildForTheme(); }, Qt::QueuedConnection);
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only crossing the threshold resyncs; resizes within one mode cost nothing here.
  const bool wide = event->size().width() >= kTwoPaneMinWidth;
  if (wide != twoPane_) {
    twoPane_ = wide;
    sync();
  }
}

void SettingsScreen::selectCategory(Category category) {
  // In one-column mode the category is only remembered, and it takes effect when the two-pane body
  // is next shown.
  category_ = category;
  sync();
}

void SettingsScreen::sync() {
  // A reference to the member for the current mode, so a newly built body is stored straight into
  // twoPaneBody_ or oneColumn_. Each body is built at most once until rebuildForTheme clears it.
  QWidget*& body = twoPane_ ? twoPaneBody_ : oneColumn_;
  if (body == nullptr) {
    body = twoPane_ ? buildTwoPane() : buildOneColumn();
    root_->addWidget(body, 1);
  }
  if (oneColumn_ != nullptr) oneColumn_->setVisible(!twoPane_);
  if (twoPaneBody_ != nullptr) twoPaneBody_->setVisible(twoPane_);
  if (twoPane_) {
    for (int i = 0; i < categoryButtons_.size(); ++i) {
      categoryButtons_[i]->setSelected(categoryTable()[i].category == category_);
    }
    // categoryPage builds the page on first selection, so only categories that have been shown
    // have pages.
    pages_->setCurrentWidget(categoryPage(category_));
  }
  // Rows created just now have no crash-count subtitle or enabled state until this runs.
  refreshCrashRows();
}

void SettingsScreen::rebuildForTheme() {
  // hide() takes the old body off screen at once, while deleteLater postpones the actual deletion
  // to the event loop.
  for (QWidget* body : {oneColumn_, twoPaneBody_}) {
    if (body == nullptr) continue;
    body->hide();
    body->deleteLater();
  }
  oneColumn_ = nullptr;
  twoPaneBody_ = nullptr;
  pages_ = nullptr;
  categoryButtons_.clear();
  // Every cached pointer into the old bodies is cleared before sync(). Otherwise sync() would
  // reuse a body pending deletion and the lists would hold widgets about to die.
  categoryPages_.fill(nullptr);
  budgetTiles_.clear();
  shareRows_.clear();
  clearRows_.clear();
  sync();
}

// In two-pane mode only the current category page counts, so lookups ignore hidden pages. sync()
// must have run so that the current body exists.
QWidget* SettingsScreen::shownContent() const { return twoPane_ ? pages_->currentWidget() : oneColumn_; }

// Linear search by displayed title; returns the first match, or null.
SettingsRow* SettingsScreen::row(const QString& title) const {
  for (SettingsRow* r : shownContent()->findChildren<SettingsRow*>()) {
    if (r->title() == title) return r;
  }
  return nullptr;
}

// Each layout may hold its own budget tile. This returns the one inside the visible content, or
// null when that content has none, such as the rules page.
settings::ChunkBudgetTile* SettingsScreen::chunkBudgetTile() const {
  const QWidget* shown = shownContent();
  for (settings::ChunkBudgetTile* tile : budgetTiles_) {
    if (shown->isAncestorOf(tile)) return tile;
  }
  return nullptr;
}

// Builds only the frame, the header and the category buttons; the page stack starts empty and
// categoryPage fills it.
QWidget* SettingsScreen::buildTwoPane() {
  const AppColors& c = appColors(this);
  auto* body = new QWidget(this);
  auto* outer = new QHBoxLayout(body);
  outer->setContentsMargins(20, 16, 20, 20);
  auto* content = new QWidget(body);
  content->setMaximumWidth(1200);
  outer->addWidget(content);
  auto* panes = new QHBoxLayout(content);
  panes->setContentsMargins(0, 0, 0, 0);
  panes->setSpacing(20);

  auto* left = outlinedPanel(content, "settingsCategories");
  left->setFixedWidth(270);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(12, 16, 12, 12);
  leftColumn->setSpacing(4);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(6, 0, 6, 8);
  header->setSpacing(12);
  header->addWidget(new AppIconView(40, 28, left));
  auto* headerText = new QVBoxLayout;
  headerText->setSpacing(0);
  auto* versionLabel = label(l10n().settingsAppVersion(version_), "titleMedium", left);
  versionLabel->setObjectName(QStringLiteral("settingsVersion"));
  headerText->addWidget(versionLabel);
  auto* privateLabel = new QLabel(l10n().settingsPrivate(), left);
  QFont pf = privateLabel->font();
  pf.setBold(true);
  pf = AppTheme::scaled(pf, 0.85);
  privateLabel->setFont(pf);
  privateLabel->setStyleSheet(QStringLiteral("color: %1;").arg(c.accent.name()));
  headerText->addWidget(privateLabel);
  header->addLayout(headerText, 1);
  leftColumn->addLayout(header);
  leftColumn->addWidget(divider(left));
  leftColumn->addSpacing(6);
  for (const CategoryInfo& info : categoryTable()) {
    auto* button = new settings::CategoryButton(info.label, info.icon, left);
    // The object name is derived from the localised label, so it differs between languages.
    button->setObjectName(QStringLiteral("category_") + info.label);
    const Category category = info.category;
    // The category is captured by value, so each button selects its own entry.
    connect(button, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
    leftColumn->addWidget(button);
    categoryButtons_.append(button);
  }
  leftColumn->addStretch(1);
  panes->addWidget(left);

  auto* right = outlinedPanel(content, "settingsContent");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(1, 1, 1, 1);
  // One scrolling page per category, so each keeps its own scroll position.
  pages_ = new QStackedWidget(right);
  rightColumn->addWidget(pages_);
  panes->addWidget(right, 1);
  return body;
}

QWidget* SettingsScreen::categoryPage(Category category) {
  // Slots are indexed by the enum's value, and a null slot means the page has not been built yet.
  QWidget*& page = categoryPages_.at(static_cast<std::size_t>(category));
  if (page == nullptr) {
    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildCategoryContent(category, scroll));
    pages_->addWidget(scroll);
    page = scroll;
  }
  return page;
}

QWidget* SettingsScreen::buildCategoryContent(Category category, QWidget* parent) {
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 22, 24, 22);
  column->setSpacing(4);
  // Only the matching table entry adds the header, so a category missing from the table would get
  // rows but no title.
  for (const CategoryInfo& info : categoryTable()) {
    if (info.category != category) continue;
    auto* title = label(info.title, "headlineSmall", content);
    title->setObjectName(QStringLiteral("categoryTitle"));
    column->addWidget(title);
    auto* description = label(info.description, "muted", content);
    column->addWidget(description);
    column->addSpacing(10);
    column->addWidget(divider(content));
    column->addSpacing(8);
  }
  addCategoryRows(category, column, content);
  column->addStretch(1);
  return content;
}

SettingsRow* SettingsScreen::addRow(QBoxLayout* column, QWidget* parent, IconKind icon, const QString& title,
                                    const QString& subtitle, TrailingMark mark, std::function<void()> action) {
  // Rows without an action are made inert: arrow cursor, no focus and transparent to the mouse, so
  // they show no press feedback.
  auto* r = new SettingsRow(icon, title, subtitle, mark, parent);
  if (action) {
    // The lambda owns the moved action, and the connection ends when either the row or the screen
    // is destroyed.
    connect(r, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  } else {
    r->setCursor(Qt::ArrowCursor);
    r->setFocusPolicy(Qt::NoFocus);
    r->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  column->addWidget(r);
  return r;
}

void SettingsScreen::addCategoryRows(Category category, QBoxLayout* column, QWidget* parent) {
  const auto& destinations = linkDestinations();
  switch (category) {
    case Category::engine: {
      // The tile starts from the current config. Its callback writes back with copyWith, which
      // reaches every tile through the constructor's changed connection.
      auto* budgetTile = new settings::ChunkBudgetTile(scope_.read(sanitizeConfigProvider).value().chunkBudget,
                                                  [this](int budget) {
                                                    scope_.read(sanitizeConfigProvider).update([budget](const SanitizeConfig& c) {
                                                      return c.copyWith({.chunkBudget = budget});
                                                    });
                                                  },
                                                  parent);
      budgetTiles_.append(budgetTile);
      column->addWidget(budgetTile);
      column->addWidget(new settings::OcrLanguagesTile(scope_.read(ocrLanguagesProvider), parent));
      addRow(column, parent, IconKind::cloudOff, l10n().settingsZeroCloud(), l10n().settingsZeroCloudSubtitle(),
             TrailingMark::none, {});
      break;
    }
    case Category::rules:
      addRow(column, parent, IconKind::pattern, l10n().settingsPatternLibrary(),
             l10n().settingsPatternLibrarySubtitle(), TrailingMark::chevron,
             [this] { openRoute(routes::kPatternLibrary); });
      addRow(column, parent, IconKind::rule, l10n().settingsCustomRules(), l10n().settingsCustomRulesSubtitle(),
             TrailingMark::chevron,
             [this] { openRoute(routes::kCustomPiiRules); });
      addRow(column, parent, IconKind::allowlist, l10n().settingsAllowlist(), l10n().settingsAllowlistSubtitle(),
             TrailingMark::chevron,
             [this] { openRoute(routes::kAllowlist); });
      break;
    case Category::desktop: {
      std::shared_ptr<HotkeyBackend> backend =
          hotkeyBackend_ ? hotkeyBackend_(scope_) : std::make_shared<DesktopHotkeyBackend>(scope_);
      column->addWidget(new settings::InstantSanitizeTile(std::move(backend), parent));
      break;
    }
    case Category::appearance: {
      auto* title = label(l10n().settingsTheme(), "titleMedium", parent);
      QFont f = title->font();
      f.setBold(true);
      title->setFont(f);
      column->addWidget(title);
      column->addWidget(label(l10n().settingsThemeSubtitle(), "muted", parent));
      column->addSpacing(10);
      // Left alignment keeps the selector at its natural width instead of stretching across the
      // page.
      column->addWidget(themeSelector(parent), 0, Qt::AlignLeft);
      break;
    }
    case Category::diagnostics:
      // The subtitle starts empty; refreshCrashRows fills in the count and sets both rows' enabled
      // state.
      shareRows_ << addRow(column, parent, IconKind::report, l10n().settingsShareCrashLog(), QString(),
                         TrailingMark::share, [this] { shareCrashLog(); });
      clearRows_ << addRow(column, parent, IconKind::trash, l10n().settingsClearCrashLog(),
                           l10n().settingsClearCrashLogSubtitle(), TrailingMark::chevron,
                         [this] { clearCrashLog(); });
      break;
    case Category::legal:
      addRow(column, parent, IconKind::help, l10n().settingsHowTo(), l10n().settingsHowToSubtitle(),
             TrailingMark::chevron,
             [this] { openRoute(routes::kOnboarding); });
      addRow(column, parent, IconKind::star, l10n().settingsRate(), l10n().settingsRateSubtitle(),
             TrailingMark::external,
             [] { (void)AppRatingService::rateApp(); });
      addRow(column, parent, IconKind::feedback, l10n().settingsFeedback(), l10n().settingsFeedbackSubtitle(),
             TrailingMark::chevron,
             [this] { settings::FeedbackDialog::show(this); });
      addRow(column, parent, IconKind::document, l10n().settingsTerms(), l10n().settingsTermsSubtitle(),
             TrailingMark::external,
             [url = destinations.termsPage] { (void)LegalUrls::launch(url); });
      addRow(column, parent, IconKind::shieldCheck, l10n().settingsPrivacy(), l10n().settingsPrivacySubtitle(),
             TrailingMark::external,
             [url = destinations.privacyPage] { (void)LegalUrls::launch(url); });
      // engineRecognisesNames is evaluated for the subtitle when the row is built and again for
      // the page on each click.
      addRow(column, parent, IconKind::licence, l10n().settingsLicenses(),
             l10n().settingsLicensesSubtitle(engineRecognisesNames(scope_)), TrailingMark::none, [this] {
               if (Navigator* nav = Navigator::of(this)) {
                 nav->push(new settings::LicensesPage(engineRecognisesNames(scope_)), routes::kLicenses);
               }
             });
      break;
  }
}

QWidget* SettingsScreen::themeSelector(QWidget* parent) {
  auto& theme = scope_.read(themeModeProvider);
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("themeSelector"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* group = new QButtonGroup(box);
  QList<QPushButton*> segments;
  // Button ids are the ThemeMode values, so clicks and the changed handler below share one
  // mapping.
  for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
    auto* segment = new QPushButton(settings::themeModeLabel(static_cast<int>(mode)), box);
    segment->setProperty("variant", QStringLiteral("chip"));
    segment->setCheckable(true);
    segment->setIcon(appIcon(settings::themeModeIcon(static_cast<int>(mode)), appColors(this).text, 16));
    segment->setChecked(theme.value() == mode);
    segment->setMinimumHeight(36);
    group->addButton(segment, static_cast<int>(mode));
    row->addWidget(segment);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    scope_.read(themeModeProvider).setThemeMode(static_cast<ThemeMode>(id));
  });
  // Keeps the checked segment in step when the mode changes elsewhere, such as from the one-column
  // tile. The group is the connection's context, but theme is captured by reference and must
  // outlive it.
  connect(&theme, &Listenable::changed, group, [group, &theme] {
    if (QAbstractButton* b = group->button(static_cast<int>(theme.value()))) b->setChecked(true);
  });
  return box;
}

QWidget* SettingsScreen::buildOneColumn() {
  const AppColors& c = appColors(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Created without a parent; the centring layout below reparents it, and the scroll area owns
  // that container.
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(4);

  auto* card = outlinedPanel(list, "settingsHeaderCard");
  auto* cardRow = new QHBoxLayout(card);
  cardRow->setContentsMargins(16, 16, 16, 16);
  cardRow->setSpacing(14);
  cardRow->addWidget(new AppIconView(48, 32, card));
  auto* cardText = new QVBoxLayout;
  cardText->setSpacing(2);
  auto* versionLabel = label(l10n().settingsAppVersion(version_), "titleMedium", card);
  versionLabel->setObjectName(QStringLiteral("settingsVersion"));
  QFont vf = versionLabel->font();
  vf.setBold(true);
  versionLabel->setFont(vf);
  cardText->addWidget(versionLabel);
  cardText->addWidget(label(l10n().settingsEngineTagline(), "muted", card));
  cardRow->addLayout(cardText, 1);
  auto* badge = new QLabel(card);
  badge->setText(l10n().settingsPrivate());
  badge->setProperty("chip", true);
  cardRow->addWidget(badge, 0, Qt::AlignVCenter);
  auto* badgeIcon = new QLabel(card);
  badgeIcon->setPixmap(appIcon(IconKind::shieldCheck, c.accent, 18).pixmap(18, 18));
  // The badge is the last item, so the icon is inserted just before it, on its left.
  cardRow->insertWidget(cardRow->count() - 1, badgeIcon, 0, Qt::AlignVCenter);
  column->addWidget(card);

  const auto section = [&](const QString& title) {
    column->addSpacing(14);
    auto* header = label(title.toUpper(), "label", list);
    header->setContentsMargins(16, 0, 0, 4);
    column->addWidget(header);
  };
  section(l10n().settingsSectionHelp());
  addRow(column, list, IconKind::help, l10n().settingsHowTo(), l10n().settingsHowToSubtitle(), TrailingMark::chevron,
         [this] { openRoute(routes::kOnboarding); });
  section(l10n().settingsCategoryEngine());
  {
    auto* holder = new QVBoxLayout;
    holder->setSpacing(4);
    addCategoryRows(Category::engine, holder, list);
    // The guarantee closes the section, after the rules' links.
    QLayoutItem* guarantee = holder->takeAt(holder->count() - 1);
    addCategoryRows(Category::rules, holder, list);
    holder->addItem(guarantee);
    column->addLayout(holder);
  }
  section(l10n().settingsCategoryAppearance());
  column->addWidget(new settings::ThemeModeTile(scope_.read(themeModeProvider), list));
  section(l10n().settingsCategoryDesktop());
  addCategoryRows(Category::desktop, column, list);
  section(l10n().settingsCategoryDiagnostics());
  addCategoryRows(Category::diagnostics, column, list);
  section(l10n().settingsCategoryLegal());
  {
    auto* holder = new QVBoxLayout;
    holder->setSpacing(4);
    addCategoryRows(Category::legal, holder, list);
    // The how-to row already stands under Help.
    QLayoutItem* howTo = holder->takeAt(0);
    delete howTo->widget();
    delete howTo;
    column->addLayout(holder);
  }
  column->addStretch(1);
  // The list fills the width up to 720 px and stays centred beyond.
  auto* centre = new QWidget(scroll);
  auto* centreRow = new QHBoxLayout(centre);
  centreRow->setContentsMargins(0, 0, 0, 0);
  list->setMaximumWidth(720);
  centreRow->addStretch(1);
  // Against two stretches of 1, the factor of 1000 gives the list nearly all the width up to its
  // 720 px maximum. Beyond that the stretches share the rest equally.
  centreRow->addWidget(list, 1000);
  centreRow->addStretch(1);
  scroll->setWidget(centre);
  return scroll;
}

void SettingsScreen::refreshCrashRows() {
  const auto count = scope_.read(crashLogServiceProvider).entries().size();
  for (SettingsRow* share : shareRows_) {
    share->setSubtitle(settings::crashLogSubtitle(count));
    // Zero entries disable both rows, so there is nothing to share or clear.
    share->setEnabled(count > 0);
  }
  for (SettingsRow* clear : clearRows_) clear->setEnabled(count > 0);
}

void SettingsScreen::shareCrashLog() {
  ShareService* share = PlatformServices::instance().share();
  // Without a share service the row does nothing.
  if (share == nullptr) return;
  auto& log = scope_.read(crashLogServiceProvider);
  // The desktop's file manager shows no message next to the file, so the
  // note and subject lead the shared text.
  const QString text =
      l10n().settingsCrashLogShareNote(linkDestinations().supportAddress) + QStringLiteral("\n\n") + log.formattedLog();
  // The share completes later, and the guard skips the snack bar if the screen has been destroyed
  // by then.
  QPointer<SettingsScreen> self(this);
  share->shareFiles({SharedFile{QStringLiteral("pellorin_crash_log.txt"), text.toUtf8(), QStringLiteral("text/plain")}})
      .then(this, [self](const ServiceResult<QString>& outcome) {
        if (self) SnackBar::show(self, DocumentExportService::shareMessage(outcome));
      });
}

void SettingsScreen::clearCrashLog() {
  (void)scope_.read(crashLogServiceProvider).clear();
  SnackBar::show(this, l10n().settingsCrashLogCleared());
}

void SettingsScreen::openRoute(const QString& path) {
  if (Navigator* nav = Navigator::of(this)) {
    // A path with no registered page is only logged. With no navigator above the screen, nothing
    // happens.
    if (!nav->pushNamed(path)) qCWarning(lcUi).noquote() << "Settings: no page for" << path;
  }
}

}  // namespace pellorin
