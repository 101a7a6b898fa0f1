/*
 * Builds the pattern library settings page: a search field under the bar and one collapsible card
 * per category, holding a row for each catalogue entry. The widgets are built only once, from
 * PatternCatalogModel. After that, sync() alone reads the sanitize configuration, passes the
 * search text to PatternSearchProxy, and sets section visibility, counts, arrows, row visibility
 * and switch states. sync() runs after a search edit, a configuration change, a header press and
 * most row presses. Row presses go to the pattern library controller, or navigate or suggest for
 * link rows. restyle() applies the theme's colours and icons on the first show and after each
 * palette change.
 */
#include "features/pattern_library/pattern_library_screen.h"

#include <QFrame>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bridge/engine_facts.h"
#include "core/providers/app_providers.h"
#include "core/settings/pattern_library_controller.h"
#include "features/pattern_library/pattern_catalog_model.h"
#include "features/pattern_library/pattern_search_proxy.h"
#include "kit/views/settings_page_frame.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/app_icons.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {
namespace {

// Sections are laid out in this order; a category that is not listed gets no section.
const QList<PatternCategory> kCategories{PatternCategory::contactOnline,   PatternCategory::financial,
                                         PatternCategory::governmentHealth, PatternCategory::legalRecords,
                                         PatternCategory::secrets,         PatternCategory::aiAndCustom};

// A widget that reports a press anywhere on it (rows and section headers).
// Section headers stop answering while a search holds every section open.
class Pressable : public QFrame {
 public:
  // The callback may be empty, in which case press() does nothing.
  explicit Pressable(std::function<void()> onPress, QWidget* parent) : QFrame(parent), onPress_(std::move(onPress)) {
    setPressable(true);
  }
  // Turning pressing off also removes the hand cursor, so a header that ignores clicks no longer
  // looks clickable.
  void setPressable(bool pressable) {
    pressable_ = pressable;
    if (pressable) {
      setCursor(Qt::PointingHandCursor);
    } else {
      unsetCursor();
    }
  }
  void press() {
    if (pressable_ && onPress_) onPress_();
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Fires on release and only inside the widget, so pressing and then dragging off cancels, as
    // with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
  }

 private:
  std::function<void()> onPress_;
  bool pressable_ = true;
};

// The text shown in a row's badge; mask-bit rows get an empty string here and a pixmap in
// restyle().
QString glyphFor(PatternEntryKind kind) {
  switch (kind) {
    case PatternEntryKind::maskBit: return {};  // a painted shield instead
    case PatternEntryKind::strategy: return QStringLiteral("**4");
    case PatternEntryKind::deepScan: return QStringLiteral("Aa");
    case PatternEntryKind::customRulesLink: return QStringLiteral("{ }");
    case PatternEntryKind::suggestPatternLink: return QStringLiteral("+");
  }
  // Reached only for a value outside the listed kinds.
  return {};
}

QIcon magnifier(const QColor& color) {
  // An 18 by 18 logical-pixel icon at device pixel ratio 2, drawn in logical coordinates: a
  // 9-pixel circle from (3,3) and a handle from (11,11) to (15,15).
  QPixmap pm(36, 36);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QRectF(3, 3, 9, 9));
  p.drawLine(QPointF(11, 11), QPointF(15, 15));
  return QIcon(pm);
}

}  // namespace

PatternLibraryScreen::PatternLibraryScreen(ProviderScope& scope, SuggestHandler suggestPattern, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      model_(new PatternCatalogModel(this)),
      proxy_(new PatternSearchProxy(this)),
      deepScanSupported_(engineRecognisesNames(scope)),
      suggestHandler_(std::move(suggestPattern)) {
  setObjectName(QStringLiteral("patternLibraryScreen"));
  // The proxy filters the model's rows; sync() maps its rows back to source rows.
  proxy_->setSourceModel(model_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new SettingsPageFrame(l10n().patternLibraryTitle(), this);
  layout->addWidget(frame_);

  auto* suggest = new QPushButton(l10n().patternLibrarySuggest(), this);
  suggest->setObjectName(QStringLiteral("suggestPatternAction"));
  suggest->setToolTip(l10n().patternLibrarySuggestTooltip());
  suggest->setProperty("variant", QStringLiteral("text"));
  connect(suggest, &QPushButton::clicked, this, &PatternLibraryScreen::suggestPattern);
  frame_->addAction(suggest);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("patternSearch"));
  search_->setPlaceholderText(l10n().patternLibrarySearchHint());
  search_->setClearButtonEnabled(true);
  // The magnifier takes its colour once, from the palette at construction; restyle() does not
  // redraw it.
  search_->addAction(magnifier(appColors(this).muted), QLineEdit::LeadingPosition);
  // Every keystroke reruns sync(), which hands the new text to the proxy.
  connect(search_, &QLineEdit::textChanged, this, &PatternLibraryScreen::sync);
  frame_->addBelowBar(search_);

  buildBody();
  // This first restyle uses whatever palette the page has before it sits in a window; showEvent
  // runs it again once.
  restyle();
  // Configuration changes made anywhere, including those from this page's own switches, come back
  // through this connection.
  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &PatternLibraryScreen::sync);
  // The first sync sets counts, switches and visibility before the page is shown.
  sync();
}

void PatternLibraryScreen::setSearchText(const QString& text) { search_->setText(text); }

// Which sections are open is kept in expanded_, apart from the widgets, and applied by sync();
// every section starts closed.
void PatternLibraryScreen::toggleCategory(PatternCategory category) {
  if (expanded_.contains(category)) {
    expanded_.remove(category);
  } else {
    expanded_.insert(category);
  }
  sync();
}

void PatternLibraryScreen::suggestPattern() {
  if (suggestHandler_) suggestHandler_(this);
}

// sourceRow is a row of the catalogue model, fixed when the row widget was built.
void PatternLibraryScreen::pressRow(int sourceRow) {
  const PatternCatalogEntry& e = model_->entry(sourceRow);
  auto& library = scope_.read(patternLibraryProvider);
  switch (e.kind) {
    case PatternEntryKind::maskBit:
    case PatternEntryKind::strategy:
      // Asks for the opposite of the model's current state, not of the switch's own state, so a
      // switch that shows the wrong state still flips the real setting.
      library.setPatternEnabled(e, !model_->isOn(sourceRow));
      break;
    case PatternEntryKind::deepScan:
      library.setDeepScan(!model_->isOn(sourceRow));
      break;
    case PatternEntryKind::customRulesLink:
      // Link rows leave the configuration alone, so they return without a sync.
      if (Navigator* nav = Navigator::of(this)) nav->pushNamed(routes::kCustomPiiRules);
      return;
    case PatternEntryKind::suggestPatternLink:
      suggestPattern();
      return;
  }
  // A change the controller declines leaves the configuration as it was;
  // the switch the user moved must still go back to what holds.
  sync();
}

void PatternLibraryScreen::buildBody() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(12);

  // The no-match view and the catalogue share the body; sync() shows exactly one of them.
  noMatch_ = new QWidget(body);
  auto* noMatchColumn = new QVBoxLayout(noMatch_);
  noMatchColumn->setContentsMargins(0, 0, 0, 0);
  noMatchColumn->setSpacing(12);
  noMatchColumn->addStretch(1);
  noMatchText_ = new QLabel(noMatch_);
  noMatchText_->setTextFormat(Qt::PlainText);  // the query as typed
  noMatchText_->setObjectName(QStringLiteral("noMatchText"));
  noMatchText_->setProperty("textStyle", QStringLiteral("muted"));
  noMatchText_->setAlignment(Qt::AlignCenter);
  noMatchText_->setWordWrap(true);
  noMatchColumn->addWidget(noMatchText_);
  // Stretches of 1 above and 2 below place the message about a third of the way down the free
  // space.
  noMatchColumn->addStretch(2);
  column->addWidget(noMatch_, 1);

  auto* catalogue = new QWidget(body);
  auto* sectionsColumn = new QVBoxLayout(catalogue);
  sectionsColumn->setContentsMargins(0, 0, 0, 0);
  sectionsColumn->setSpacing(12);
  for (const PatternCategory cat : kCategories) {
    auto* section = new QFrame(catalogue);
    section->setProperty("card", true);
    section->setObjectName(QStringLiteral("categorySection"));
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(0);

    // A header press toggles only its own category.
    auto* header = new Pressable([this, cat] { toggleCategory(cat); }, section);
    header->setObjectName(QStringLiteral("categoryHeader"));
    header->setProperty("category", static_cast<int>(cat));
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(16, 14, 16, 14);
    auto* label = new QLabel(title(cat).toUpper(), header);
    label->setProperty("textStyle", QStringLiteral("caption"));
    // The labels let mouse events through, so a click on their text still reaches the header.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    hrow->addWidget(label, 1);
    auto* count = new QLabel(header);
    count->setObjectName(QStringLiteral("categoryCount"));
    count->setProperty("textStyle", QStringLiteral("label"));
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    hrow->addWidget(count);
    auto* arrow = new QLabel(header);
    arrow->setObjectName(QStringLiteral("categoryArrow"));
    arrow->setProperty("textStyle", QStringLiteral("muted"));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    hrow->addWidget(arrow);
    sectionColumn->addWidget(header);

    // Keeps pointers to the widgets that sync() updates; the rows are filled in below.
    Section built{cat, section, header, count, arrow, {}};
    // Rows are picked by category from the whole catalogue, so each section keeps catalogue order.
    for (int row = 0; row < model_->rowCount(); ++row) {
      const PatternCatalogEntry& e = model_->entry(row);
      if (e.category != cat) continue;
      // Without a name model the row is never offered, yet it still
      // counts when a search decides which sections to show.
      if (e.kind == PatternEntryKind::deepScan && !deepScanSupported_) continue;
      built.rows.append(buildRow(row, section));
      // Every row has its divider above it, the first row too, just under the header.
      sectionColumn->addWidget(built.rows.last().divider);
      sectionColumn->addWidget(built.rows.last().widget);
    }
    sectionsColumn->addWidget(section);
    sections_.append(built);
  }

  auto* footer = new QLabel(l10n().patternLibraryFooter(), catalogue);
  footer->setObjectName(QStringLiteral("catalogFooter"));
  footer->setProperty("textStyle", QStringLiteral("muted"));
  footer->setWordWrap(true);
  footer->setAlignment(Qt::AlignCenter);
  sectionsColumn->addSpacing(8);
  sectionsColumn->addWidget(footer);
  auto* version = new QLabel(l10n().patternLibraryCatalogVersion(), catalogue);
  version->setProperty("textStyle", QStringLiteral("bodySmall"));
  version->setAlignment(Qt::AlignCenter);
  sectionsColumn->addWidget(version);
  sectionsColumn->addStretch(1);
  column->addWidget(catalogue, 1);
  // The widget that sync() hides when nothing matches.
  catalogue_ = catalogue;
  frame_->setBody(body);
}

PatternLibraryScreen::Row PatternLibraryScreen::buildRow(int sourceRow, QFrame* section) {
  const PatternCatalogEntry& e = model_->entry(sourceRow);
  // example, chevron and toggle stay null unless set below; sync() and restyle() check for null
  // before using them.
  Row built{sourceRow, new QFrame(section), nullptr, nullptr};
  built.divider->setFixedHeight(1);

  auto* row = new Pressable([this, sourceRow] { pressRow(sourceRow); }, section);
  built.widget = row;
  row->setObjectName(QStringLiteral("patternRow"));
  row->setProperty("entryId", e.id);
  auto* r = new QHBoxLayout(row);
  r->setContentsMargins(16, 12, 16, 12);
  r->setSpacing(14);
  built.badge = new QLabel(row);
  built.badge->setFixedSize(38, 38);
  built.badge->setAlignment(Qt::AlignCenter);
  built.badge->setText(glyphFor(e.kind));
  r->addWidget(built.badge, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  const bool deep = e.kind == PatternEntryKind::deepScan;
  // The deep-scan row takes its title and subtitle from the localisations instead of from the
  // catalogue entry.
  auto* name = new QLabel(deep ? l10n().patternLibraryNamesTitle() : e.title, row);
  name->setProperty("textStyle", QStringLiteral("titleMedium"));
  texts->addWidget(name);
  auto* desc = new QLabel(
      deep ? l10n().patternLibraryNamesSubtitle() : e.description, row);
  desc->setProperty("textStyle", QStringLiteral("muted"));
  desc->setWordWrap(true);
  texts->addWidget(desc);
  if (!deep && !isCatalogLink(e)) {
    built.example = new QLabel(e.example, row);
    built.example->setWordWrap(true);
    texts->addWidget(built.example);
  }
  // Runs after every label of the row exists, so a click on any text reaches the row.
  for (QLabel* l : row->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  r->addLayout(texts, 1);
  if (isCatalogLink(e)) {
    built.chevron = new QLabel(QStringLiteral("›"), row);
    built.chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(built.chevron);
  } else {
    built.toggle = new ToggleSwitch(row);
    built.toggle->setObjectName(QStringLiteral("patternSwitch"));
    // clicked, not toggled: sync() setting the switch must not act again.
    connect(built.toggle, &ToggleSwitch::clicked, row, [row] { row->press(); });
    r->addWidget(built.toggle, 0, Qt::AlignVCenter);
  }
  return built;
}

void PatternLibraryScreen::sync() {
  // The model is updated first, so isOn reflects the current configuration in the counts and
  // switches below.
  model_->setConfig(scope_.read(sanitizeConfigProvider).value());
  proxy_->setSearchText(search_->text());
  const bool searching = proxy_->searching();

  QSet<int> passing;
  QSet<PatternCategory> shown;
  // Gathers the source rows that pass the search and the categories that have at least one passing
  // row.
  for (int i = 0; i < proxy_->rowCount(); ++i) {
    const int row = proxy_->mapToSource(proxy_->index(i, 0)).row();
    passing.insert(row);
    shown.insert(model_->entry(row).category);
  }

  // When no row passes, the no-match text shows the trimmed query and the catalogue is hidden.
  noMatch_->setVisible(shown.isEmpty());
  noMatchText_->setText(shown.isEmpty() ? l10n().patternLibraryNoMatches(search_->text().trimmed()) : QString());
  catalogue_->setVisible(!shown.isEmpty());

  for (const Section& section : sections_) {
    section.frame->setVisible(shown.contains(section.category));
    int on = 0;
    for (const Row& row : section.rows) on += model_->isOn(row.sourceRow) ? 1 : 0;
    // Counts switched-on rows among the rows built, shown as on/total: 3 of 5 rows on shows "3/5".
    // Link rows count in the total but are never on.
    section.count->setText(QStringLiteral("%1/%2").arg(on).arg(section.rows.size()));
    // While searching, every section is open and the headers ignore presses. expanded_ is left as
    // it is, so clearing the search brings back the sections that were open before.
    const bool open = searching || expanded_.contains(section.category);
    static_cast<Pressable*>(section.header)->setPressable(!searching);
    section.arrow->setVisible(!searching);
    section.arrow->setText(open ? QStringLiteral("▴") : QStringLiteral("▾"));
    for (const Row& row : section.rows) {
      // A row shows only when its section is open and it passes the search.
      const bool visible = open && passing.contains(row.sourceRow);
      row.divider->setVisible(visible);
      row.widget->setVisible(visible);
      // Switches in hidden rows are set as well, so they are already right when their section
      // opens.
      if (row.toggle) row.toggle->setChecked(model_->isOn(row.sourceRow));
    }
  }
}

// Colours come from the window's theme, known only once the page is in it.
void PatternLibraryScreen::restyle() {
  const AppColors& c = appColors(this);
  const QString badgeStyle =
      QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; font-weight: 700; }")
          .arg(c.accent.name(), AppColors::withOpacity(c.accent, 0.12).name(QColor::HexArgb));
  const QString dividerStyle =
      QStringLiteral("background: %1;").arg(AppColors::withOpacity(c.muted, 0.18).name(QColor::HexArgb));
  for (const Section& section : sections_) {
    for (const Row& row : section.rows) {
      row.divider->setStyleSheet(dividerStyle);
      row.badge->setStyleSheet(badgeStyle);
      // Only mask-bit badges get the shield pixmap; setting a pixmap replaces the label's empty
      // text.
      if (model_->entry(row.sourceRow).kind == PatternEntryKind::maskBit) {
        row.badge->setPixmap(appIcon(IconKind::shield, c.accent, 20).pixmap(20, 20));
      }
      if (row.example) {
        // Examples use the theme's code text style.
        row.example->setFont(AppTheme::font(TextStyle::code, this));
        row.example->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
      }
      if (row.chevron) row.chevron->setStyleSheet(QStringLiteral("font-size: 22px; color: %1;").arg(c.muted.name()));
    }
  }
}

void PatternLibraryScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restyles once, on the first show, when the page sits in its window and its colours are known;
  // later theme changes arrive as palette changes.
  if (!shownThemed_) {
    shownThemed_ = true;
    restyle();
  }
}

void PatternLibraryScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Palette changes before the first show are skipped, because the first show restyles anyway.
  if (event->type() == QEvent::PaletteChange && shownThemed_) restyle();
}

}  // namespace pellorin
