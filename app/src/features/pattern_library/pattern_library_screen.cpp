#include "features/pattern_library/pattern_library_screen.h"

#include <QFrame>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/bridge/engine_facts.h"
#include "core/providers/app_providers.h"
#include "core/settings/pattern_library_controller.h"
#include "features/inspector/options_cards.h"
#include "features/settings_kit/settings_page_frame.h"
#include "shell/l10n/app_localizations.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "shell/theme/app_colors.h"
#include "shell/theme/app_theme.h"
#include "shell/views/app_icons.h"

namespace pellorin {
namespace {

const QList<PatternCategory> kCategories{PatternCategory::contactOnline,   PatternCategory::financial,
                                         PatternCategory::governmentHealth, PatternCategory::legalRecords,
                                         PatternCategory::secrets,         PatternCategory::aiAndCustom};

bool isLink(const PatternCatalogEntry& e) {
  return e.kind == PatternEntryKind::customRulesLink || e.kind == PatternEntryKind::suggestPatternLink;
}

// A widget that reports a press anywhere on it (rows and section headers).
class Pressable : public QFrame {
 public:
  explicit Pressable(std::function<void()> onPress, QWidget* parent)
      : QFrame(parent), onPress_(std::move(onPress)) {
    if (onPress_) setCursor(Qt::PointingHandCursor);
  }
  void press() {
    if (onPress_) onPress_();
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      // Deferred: the handler may rebuild the page and delete this row.
      QTimer::singleShot(0, this, [this] { press(); });
    }
  }

 private:
  std::function<void()> onPress_;
};

QLabel* badge(QWidget* parent, const QPixmap& pixmap, const QString& glyph, const QColor& color) {
  auto* l = new QLabel(parent);
  l->setFixedSize(38, 38);
  l->setAlignment(Qt::AlignCenter);
  if (!pixmap.isNull()) {
    l->setPixmap(pixmap);
  } else {
    l->setText(glyph);
  }
  l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; font-weight: 700; }")
                       .arg(color.name(), AppColors::withOpacity(color, 0.12).name(QColor::HexArgb)));
  return l;
}

QIcon magnifier(const QColor& color) {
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
      deepScanSupported_(engineRecognisesNames(scope)),
      suggestHandler_(std::move(suggestPattern)) {
  setObjectName(QStringLiteral("patternLibraryScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new SettingsPageFrame(QStringLiteral("Pattern Library"), this);
  layout->addWidget(frame_);

  auto* suggest = new QPushButton(QStringLiteral("Suggest"), this);
  suggest->setObjectName(QStringLiteral("suggestPatternAction"));
  suggest->setToolTip(QStringLiteral("Suggest a pattern"));
  suggest->setProperty("variant", QStringLiteral("text"));
  connect(suggest, &QPushButton::clicked, this, &PatternLibraryScreen::suggestPattern);
  frame_->addAction(suggest);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("patternSearch"));
  search_->setPlaceholderText(QStringLiteral("Search patterns"));
  search_->setClearButtonEnabled(true);
  search_->addAction(magnifier(appColors(this).muted), QLineEdit::LeadingPosition);
  connect(search_, &QLineEdit::textChanged, this, &PatternLibraryScreen::rebuild);
  frame_->addBelowBar(search_);

  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &PatternLibraryScreen::rebuild);
  rebuild();
}

void PatternLibraryScreen::setSearchText(const QString& text) { search_->setText(text); }

void PatternLibraryScreen::toggleCategory(PatternCategory category) {
  if (expanded_.contains(category)) {
    expanded_.remove(category);
  } else {
    expanded_.insert(category);
  }
  rebuild();
}

void PatternLibraryScreen::suggestPattern() {
  if (suggestHandler_) suggestHandler_(this);
}

void PatternLibraryScreen::rebuild() {
  const SanitizeConfig config = scope_.read(sanitizeConfigProvider).value();
  const AppColors& c = appColors(this);
  const QString trimmed = search_->text().trimmed();
  const QString query = trimmed.toLower();
  const bool searching = !query.isEmpty();
  const auto matches = [&](const PatternCatalogEntry& e) {
    return !searching || e.title.toLower().contains(query) || e.description.toLower().contains(query) ||
           e.example.toLower().contains(query);
  };

  const int scrolled = frame_->scrollArea()->verticalScrollBar()->value();
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(12);

  QList<PatternCategory> shown;
  for (const PatternCategory cat : kCategories) {
    for (const PatternCatalogEntry& e : patternCatalog()) {
      if (e.category == cat && matches(e)) {
        shown.append(cat);
        break;
      }
    }
  }

  if (shown.isEmpty()) {
    column->addStretch(1);
    auto* none = new QLabel(l10n().patternLibraryNoMatches(trimmed), body);
    none->setTextFormat(Qt::PlainText);  // the query as typed
    none->setObjectName(QStringLiteral("noMatchText"));
    none->setProperty("textStyle", QStringLiteral("muted"));
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    column->addWidget(none);
    column->addStretch(2);
    frame_->setBody(body);
    return;
  }

  auto& library = scope_.read(patternLibraryProvider);
  for (const PatternCategory cat : shown) {
    QList<PatternCatalogEntry> entries;
    for (const PatternCatalogEntry& e : patternCatalog()) {
      if (e.category != cat) continue;
      if (e.kind == PatternEntryKind::deepScan && !deepScanSupported_) continue;
      entries.append(e);
    }
    int on = 0;
    for (const PatternCatalogEntry& e : entries) {
      if (e.kind == PatternEntryKind::deepScan) {
        on += config.deepScan ? 1 : 0;
      } else if (!isLink(e) && e.bit && (config.piiMask & *e.bit) != 0) {
        ++on;
      }
    }
    const bool open = searching || expanded_.contains(cat);

    auto* section = new QFrame(body);
    section->setProperty("card", true);
    section->setObjectName(QStringLiteral("categorySection"));
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(0);

    auto* header = new Pressable(searching ? std::function<void()>{} : [this, cat] { toggleCategory(cat); }, section);
    header->setObjectName(QStringLiteral("categoryHeader"));
    header->setProperty("category", static_cast<int>(cat));
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(16, 14, 16, 14);
    auto* label = new QLabel(title(cat).toUpper(), header);
    label->setProperty("textStyle", QStringLiteral("caption"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    hrow->addWidget(label, 1);
    auto* count = new QLabel(QStringLiteral("%1/%2").arg(on).arg(entries.size()), header);
    count->setObjectName(QStringLiteral("categoryCount"));
    count->setProperty("textStyle", QStringLiteral("label"));
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    hrow->addWidget(count);
    if (!searching) {
      auto* arrow = new QLabel(open ? QStringLiteral("▴") : QStringLiteral("▾"), header);
      arrow->setObjectName(QStringLiteral("categoryArrow"));
      arrow->setProperty("textStyle", QStringLiteral("muted"));
      arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
      hrow->addWidget(arrow);
    }
    sectionColumn->addWidget(header);

    if (open) {
      for (const PatternCatalogEntry& e : entries) {
        if (!matches(e)) continue;
        auto* divider = new QFrame(section);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(AppColors::withOpacity(c.muted, 0.18).name(QColor::HexArgb)));
        sectionColumn->addWidget(divider);

        std::function<void()> press;
        ToggleSwitch* toggle = nullptr;
        bool state = false;
        if (e.kind == PatternEntryKind::maskBit || e.kind == PatternEntryKind::strategy) {
          state = e.bit && (config.piiMask & *e.bit) != 0;
          press = [&library, e, state] { library.setPatternEnabled(e, !state); };
        } else if (e.kind == PatternEntryKind::deepScan) {
          state = config.deepScan;
          press = [&library, state] { library.setDeepScan(!state); };
        } else if (e.kind == PatternEntryKind::customRulesLink) {
          press = [this] {
            if (Navigator* nav = Navigator::of(this)) nav->pushNamed(routes::kCustomPiiRules);
          };
        } else {
          press = [this] { suggestPattern(); };
        }

        auto* row = new Pressable(press, section);
        row->setObjectName(QStringLiteral("patternRow"));
        row->setProperty("entryId", e.id);
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(16, 12, 16, 12);
        r->setSpacing(14);
        QPixmap icon;
        QString glyph;
        switch (e.kind) {
          case PatternEntryKind::maskBit:
            icon = appIcon(IconKind::shield, c.accent, 20).pixmap(20, 20);
            break;
          case PatternEntryKind::strategy:
            glyph = QStringLiteral("**4");
            break;
          case PatternEntryKind::deepScan:
            glyph = QStringLiteral("Aa");
            break;
          case PatternEntryKind::customRulesLink:
            glyph = QStringLiteral("{ }");
            break;
          case PatternEntryKind::suggestPatternLink:
            glyph = QStringLiteral("+");
            break;
        }
        r->addWidget(badge(row, icon, glyph, c.accent), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        const bool deep = e.kind == PatternEntryKind::deepScan;
        auto* name = new QLabel(deep ? QStringLiteral("Person names (AI Deep Scan)") : e.title, row);
        name->setProperty("textStyle", QStringLiteral("titleMedium"));
        texts->addWidget(name);
        auto* desc = new QLabel(
            deep ? QStringLiteral("On-device NER model finds person names. English, multi-second cost.") : e.description,
            row);
        desc->setProperty("textStyle", QStringLiteral("muted"));
        desc->setWordWrap(true);
        texts->addWidget(desc);
        if (!deep && !isLink(e)) {
          auto* example = new QLabel(e.example, row);
          example->setFont(AppTheme::font(TextStyle::code, this));
          example->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
          example->setWordWrap(true);
          texts->addWidget(example);
        }
        for (QLabel* l : row->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->addLayout(texts, 1);
        if (isLink(e)) {
          auto* chevron = new QLabel(QStringLiteral("›"), row);
          chevron->setStyleSheet(QStringLiteral("font-size: 22px; color: %1;").arg(c.muted.name()));
          chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
          r->addWidget(chevron);
        } else {
          toggle = new ToggleSwitch(row);
          toggle->setObjectName(QStringLiteral("patternSwitch"));
          toggle->setChecked(state);
          // Deferred like a row press: the change rebuilds the page.
          connect(toggle, &ToggleSwitch::toggled, row, [row] { QTimer::singleShot(0, row, [row] { row->press(); }); });
          r->addWidget(toggle, 0, Qt::AlignVCenter);
        }
        sectionColumn->addWidget(row);
      }
    }
    column->addWidget(section);
  }

  auto* footer = new QLabel(
      QStringLiteral("Patterns ship with the app and run entirely on this device. The library grows with app "
                     "updates — country packs included."),
      body);
  footer->setObjectName(QStringLiteral("catalogFooter"));
  footer->setProperty("textStyle", QStringLiteral("muted"));
  footer->setWordWrap(true);
  footer->setAlignment(Qt::AlignCenter);
  column->addSpacing(8);
  column->addWidget(footer);
  auto* version = new QLabel(QStringLiteral("Catalog v2"), body);
  version->setProperty("textStyle", QStringLiteral("bodySmall"));
  version->setAlignment(Qt::AlignCenter);
  column->addWidget(version);
  column->addStretch(1);
  frame_->setBody(body);
  QScrollBar* bar = frame_->scrollArea()->verticalScrollBar();
  QTimer::singleShot(0, bar, [bar, scrolled] { bar->setValue(scrolled); });
}

// Colours come from the window's theme, known only once the page is in it.
void PatternLibraryScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownThemed_) {
    shownThemed_ = true;
    rebuild();
  }
}

void PatternLibraryScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && shownThemed_) rebuild();
}

}  // namespace pellorin
