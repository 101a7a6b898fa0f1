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
#include <QToolButton>

#include "core/providers/app_providers.h"
#include "core/screens/settings/desktop_hotkey_backend.h"
#include "core/services/document_export_service.h"
#include "core/services/ocr_language_controller.h"
#include "core/theme/theme_mode_controller.h"
#include "features/settings/feedback_dialog.h"
#include "features/settings/licenses_page.h"
#include "features/settings/link_services.h"
#include "features/settings/settings_tiles.h"
#include "pellorin/app/platform_services.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "shell/theme/app_colors.h"
#include "shell/theme/app_theme.h"
#include "shell/ui_log.h"
#include "shell/views/app_icon_view.h"

namespace pellorin {
namespace {

using settings::SettingsIcon;
using settings::SettingsRow;
using settings::TrailingMark;

struct CategoryInfo {
  SettingsScreen::Category category;
  QString label;  // the category list
  QString title;  // the content's header
  QString description;
  SettingsIcon icon;
};

const QList<CategoryInfo>& categoryTable() {
  using C = SettingsScreen::Category;
  static const QList<CategoryInfo> table = {
      {C::engine, QStringLiteral("Sanitization Engine"), QStringLiteral("Sanitization Engine"),
       QStringLiteral("Configure token budgets, tokenizer behavior, and offline OCR engines."), SettingsIcon::engine},
      {C::rules, QStringLiteral("Rules & Allowlist"), QStringLiteral("Detection Rules & Allowlist"),
       QStringLiteral("Manage local regex patterns, custom redaction rules, and exempted terms."), SettingsIcon::pattern},
      {C::desktop, QStringLiteral("Desktop"), QStringLiteral("Desktop"),
       QStringLiteral("System shortcuts and desktop integration preferences."), SettingsIcon::desktop},
      {C::appearance, QStringLiteral("Appearance"), QStringLiteral("Appearance"),
       QStringLiteral("Customize theme and visual preferences."), SettingsIcon::palette},
      {C::diagnostics, QStringLiteral("Diagnostics"), QStringLiteral("Diagnostics"),
       QStringLiteral("Local on-device crash logs (no automatic transmission)."), SettingsIcon::report},
      {C::legal, QStringLiteral("Legal"), QStringLiteral("Legal"),
       QStringLiteral("Documentation, licenses, and privacy terms."), SettingsIcon::licence},
  };
  return table;
}

QLabel* label(const QString& text, const char* style, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  if (style != nullptr) l->setProperty("textStyle", QString::fromLatin1(style));
  return l;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(appColors(parent).cardBorder().name(QColor::HexArgb)));
  return line;
}

QFrame* outlinedPanel(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setProperty("card", true);
  return frame;
}

// One entry of the two-pane category list.
class CategoryButton : public QPushButton {
 public:
  CategoryButton(const CategoryInfo& info, bool selected, QWidget* parent)
      : QPushButton(QString(info.label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent) {
    const AppColors& c = appColors(parent);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setChecked(selected);
    setIcon(settings::settingsIcon(info.icon, selected ? c.accent : c.muted, 20));
    setIconSize({20, 20});
    setMinimumHeight(42);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: none; border-radius: 10px;"
                                 " background: transparent; color: %1; font-weight: %2; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:checked { background: %4; color: %5; }")
                      .arg(c.text.name(), selected ? QStringLiteral("bold") : QStringLiteral("normal"),
                           AppColors::withOpacity(c.accent, 0.06).name(QColor::HexArgb),
                           AppColors::withOpacity(c.accent, 0.14).name(QColor::HexArgb), c.accent.name()));
  }
};

}  // namespace

SettingsScreen::SettingsScreen(ProviderScope& scope, QWidget* parent, HotkeyBackendFactory hotkeyBackend)
    : QWidget(parent), scope_(scope), hotkeyBackend_(std::move(hotkeyBackend)) {
  setObjectName(QStringLiteral("settingsScreen"));
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground);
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
  builtDark_ = brightnessOf(this) == Brightness::dark;
  auto* back = new QToolButton(bar);
  back_ = back;
  back->setObjectName(QStringLiteral("settingsBack"));
  back->setIcon(settings::settingsIcon(SettingsIcon::back, appColors(this).text, 22));
  back->setIconSize({22, 22});
  back->setAutoRaise(true);
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QToolButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  });
  barRow->addWidget(back);
  barRow->addWidget(label(QStringLiteral("Settings"), "appBarTitle", bar), 1);
  root_->addWidget(bar);

  connect(&scope_.read(crashLogServiceProvider), &CrashLogService::changed, this, &SettingsScreen::refreshCrashRows);
  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, [this] {
    if (budgetTile_ != nullptr) budgetTile_->setBudget(scope_.read(sanitizeConfigProvider).value().chunkBudget);
  });
  twoPane_ = width() >= kTwoPaneMinWidth;
  rebuild();
  built_ = true;
}

void SettingsScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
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
  if (dark == builtDark_) return;
  builtDark_ = dark;
  back_->setIcon(settings::settingsIcon(SettingsIcon::back, appColors(this).text, 22));
  QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = event->size().width() >= kTwoPaneMinWidth;
  if (wide != twoPane_) {
    twoPane_ = wide;
    rebuild();
  }
}

void SettingsScreen::selectCategory(Category category) {
  category_ = category;
  rebuild();
}

void SettingsScreen::rebuild() {
  budgetTile_ = nullptr;
  shareRow_ = nullptr;
  clearRow_ = nullptr;
  if (body_ != nullptr) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = twoPane_ ? buildTwoPane() : buildOneColumn();
  root_->addWidget(body_, 1);
  refreshCrashRows();
}

SettingsRow* SettingsScreen::row(const QString& title) const {
  if (body_ == nullptr) return nullptr;
  for (SettingsRow* r : body_->findChildren<SettingsRow*>()) {
    if (r->title() == title) return r;
  }
  return nullptr;
}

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
  auto* versionLabel = label(QStringLiteral("Pellorin v") + version_, "titleMedium", left);
  versionLabel->setObjectName(QStringLiteral("settingsVersion"));
  headerText->addWidget(versionLabel);
  auto* privateLabel = new QLabel(QStringLiteral("Private"), left);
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
    auto* button = new CategoryButton(info, info.category == category_, left);
    button->setObjectName(QStringLiteral("category_") + info.label);
    const Category category = info.category;
    connect(button, &QPushButton::clicked, this, [this, category] {
      // The rebuild deletes the button; leave its handler first.
      QMetaObject::invokeMethod(this, [this, category] { selectCategory(category); }, Qt::QueuedConnection);
    });
    leftColumn->addWidget(button);
  }
  leftColumn->addStretch(1);
  panes->addWidget(left);

  auto* right = outlinedPanel(content, "settingsContent");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new QScrollArea(right);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(buildCategoryContent(category_, scroll));
  rightColumn->addWidget(scroll);
  panes->addWidget(right, 1);
  return body;
}

QWidget* SettingsScreen::buildCategoryContent(Category category, QWidget* parent) {
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 22, 24, 22);
  column->setSpacing(4);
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

SettingsRow* SettingsScreen::addRow(QBoxLayout* column, QWidget* parent, SettingsIcon icon, const QString& title,
                                    const QString& subtitle, TrailingMark mark, std::function<void()> action) {
  auto* r = new SettingsRow(icon, title, subtitle, mark, parent);
  if (action) {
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
      budgetTile_ = new settings::ChunkBudgetTile(scope_.read(sanitizeConfigProvider).value().chunkBudget,
                                                  [this](int budget) {
                                                    scope_.read(sanitizeConfigProvider).update([budget](const SanitizeConfig& c) {
                                                      return c.copyWith({.chunkBudget = budget});
                                                    });
                                                  },
                                                  parent);
      column->addWidget(budgetTile_);
      column->addWidget(new settings::OcrLanguagesTile(scope_.read(ocrLanguagesProvider), parent));
      addRow(column, parent, SettingsIcon::cloudOff, QStringLiteral("Zero-Cloud Guarantee"),
             QStringLiteral("No network calls, no disk buffers, 100% RAM"), TrailingMark::none, {});
      break;
    }
    case Category::rules:
      addRow(column, parent, SettingsIcon::pattern, QStringLiteral("Pattern Library"),
             QStringLiteral("Detection patterns for health, legal, and financial IDs"), TrailingMark::chevron,
             [this] { openRoute(routes::kPatternLibrary); });
      addRow(column, parent, SettingsIcon::rule, QStringLiteral("Custom PII Rules"),
             QStringLiteral("Define custom regex pattern redactors"), TrailingMark::chevron,
             [this] { openRoute(routes::kCustomPiiRules); });
      addRow(column, parent, SettingsIcon::allowlist, QStringLiteral("Never Redact (Allowlist)"),
             QStringLiteral("Values and @domain wildcards kept verbatim"), TrailingMark::chevron,
             [this] { openRoute(routes::kAllowlist); });
      break;
    case Category::desktop: {
      std::shared_ptr<HotkeyBackend> backend =
          hotkeyBackend_ ? hotkeyBackend_(scope_) : std::make_shared<DesktopHotkeyBackend>(scope_);
      column->addWidget(new settings::InstantSanitizeTile(std::move(backend), parent));
      break;
    }
    case Category::appearance: {
      auto* title = label(QStringLiteral("Theme"), "titleMedium", parent);
      QFont f = title->font();
      f.setBold(true);
      title->setFont(f);
      column->addWidget(title);
      column->addWidget(label(QStringLiteral("Select light, dark, or system default"), "muted", parent));
      column->addSpacing(10);
      column->addWidget(themeSelector(parent), 0, Qt::AlignLeft);
      break;
    }
    case Category::diagnostics:
      shareRow_ = addRow(column, parent, SettingsIcon::report, QStringLiteral("Share Crash Log"), QString(),
                         TrailingMark::share, [this] { shareCrashLog(); });
      clearRow_ = addRow(column, parent, SettingsIcon::trash, QStringLiteral("Clear Crash Log"),
                         QStringLiteral("Remove all recorded crash entries"), TrailingMark::chevron,
                         [this] { clearCrashLog(); });
      break;
    case Category::legal:
      addRow(column, parent, SettingsIcon::help, QStringLiteral("How to use Pellorin"),
             QStringLiteral("Replay the quick intro tour"), TrailingMark::chevron,
             [this] { openRoute(routes::kOnboarding); });
      addRow(column, parent, SettingsIcon::star, QStringLiteral("Rate Pellorin"),
             QStringLiteral("Support us with a review on our web site"), TrailingMark::external,
             [] { (void)AppRatingService::rateApp(); });
      addRow(column, parent, SettingsIcon::feedback, QStringLiteral("Send Feedback"),
             QStringLiteral("Report an issue, suggest features, or request patterns"), TrailingMark::chevron,
             [this] { settings::FeedbackDialog::show(this); });
      addRow(column, parent, SettingsIcon::document, QStringLiteral("Terms of Service & EULA"),
             QStringLiteral("Review user terms and software license"), TrailingMark::external,
             [url = destinations.termsPage] { (void)LegalUrls::launch(url); });
      addRow(column, parent, SettingsIcon::privacy, QStringLiteral("Privacy Policy"),
             QStringLiteral("Review our 100% on-device privacy guarantee"), TrailingMark::external,
             [url = destinations.privacyPage] { (void)LegalUrls::launch(url); });
      addRow(column, parent, SettingsIcon::licence, QStringLiteral("Open-source licenses"),
             QStringLiteral("Third-party notices, incl. the AI Deep Scan model (Apache-2.0)"), TrailingMark::none, [this] {
               if (Navigator* nav = Navigator::of(this)) nav->push(new settings::LicensesPage(), routes::kLicenses);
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
  for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
    auto* segment = new QPushButton(settings::themeModeLabel(static_cast<int>(mode)), box);
    segment->setProperty("variant", QStringLiteral("chip"));
    segment->setCheckable(true);
    segment->setIcon(settings::settingsIcon(settings::themeModeIcon(static_cast<int>(mode)), appColors(this).text, 16));
    segment->setChecked(theme.value() == mode);
    segment->setMinimumHeight(36);
    group->addButton(segment, static_cast<int>(mode));
    row->addWidget(segment);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    scope_.read(themeModeProvider).setThemeMode(static_cast<ThemeMode>(id));
  });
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
  auto* versionLabel = label(QStringLiteral("Pellorin v") + version_, "titleMedium", card);
  versionLabel->setObjectName(QStringLiteral("settingsVersion"));
  QFont vf = versionLabel->font();
  vf.setBold(true);
  versionLabel->setFont(vf);
  cardText->addWidget(versionLabel);
  cardText->addWidget(label(QStringLiteral("Zero-Cloud On-Device Engine"), "muted", card));
  cardRow->addLayout(cardText, 1);
  auto* badge = new QLabel(card);
  badge->setText(QStringLiteral("Private"));
  badge->setProperty("chip", true);
  cardRow->addWidget(badge, 0, Qt::AlignVCenter);
  auto* badgeIcon = new QLabel(card);
  badgeIcon->setPixmap(settings::settingsIcon(SettingsIcon::privacy, c.accent, 18).pixmap(18, 18));
  cardRow->insertWidget(cardRow->count() - 1, badgeIcon, 0, Qt::AlignVCenter);
  column->addWidget(card);

  const auto section = [&](const QString& title) {
    column->addSpacing(14);
    auto* header = label(title.toUpper(), "label", list);
    header->setContentsMargins(16, 0, 0, 4);
    column->addWidget(header);
  };
  section(QStringLiteral("Help"));
  addRow(column, list, SettingsIcon::help, QStringLiteral("How to use Pellorin"),
         QStringLiteral("Replay the quick intro tour"), TrailingMark::chevron,
         [this] { openRoute(routes::kOnboarding); });
  section(QStringLiteral("Sanitization Engine"));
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
  section(QStringLiteral("Appearance"));
  column->addWidget(new settings::ThemeModeTile(scope_.read(themeModeProvider), list));
  section(QStringLiteral("Desktop"));
  addCategoryRows(Category::desktop, column, list);
  section(QStringLiteral("Diagnostics"));
  addCategoryRows(Category::diagnostics, column, list);
  section(QStringLiteral("Legal"));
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
  centreRow->addWidget(list, 1000);
  centreRow->addStretch(1);
  scroll->setWidget(centre);
  return scroll;
}

void SettingsScreen::refreshCrashRows() {
  if (shareRow_ == nullptr || clearRow_ == nullptr) return;
  auto& log = scope_.read(crashLogServiceProvider);
  const auto count = log.entries().size();
  shareRow_->setSubtitle(settings::crashLogSubtitle(count));
  shareRow_->setEnabled(count > 0);
  clearRow_->setEnabled(count > 0);
}

void SettingsScreen::shareCrashLog() {
  ShareService* share = PlatformServices::instance().share();
  if (share == nullptr) return;
  auto& log = scope_.read(crashLogServiceProvider);
  // The desktop's file manager shows no message next to the file, so the
  // note and subject lead the shared text.
  const QString text = QStringLiteral("Subject: Pellorin crash log\nPlease email this log to ") +
                       linkDestinations().supportAddress + QStringLiteral("\n\n") + log.formattedLog();
  QPointer<SettingsScreen> self(this);
  share->shareFiles({SharedFile{QStringLiteral("pellorin_crash_log.txt"), text.toUtf8(), QStringLiteral("text/plain")}})
      .then(this, [self](const ShareOutcome& outcome) {
        if (self) settings::showSnackBar(self, DocumentExportService::shareMessage(outcome));
      });
}

void SettingsScreen::clearCrashLog() {
  (void)scope_.read(crashLogServiceProvider).clear();
  settings::showSnackBar(this, QStringLiteral("Crash log cleared"));
}

void SettingsScreen::openRoute(const QString& path) {
  if (Navigator* nav = Navigator::of(this)) {
    if (!nav->pushNamed(path)) qCWarning(lcUi).noquote() << "Settings: no page for" << path;
  }
}

}  // namespace pellorin
