/*
 * Builds the onboarding page: a top bar with the app icon, the app title and a skip button, then
 * two side-by-side panels that scroll on their own. The left panel holds a large badge, the title,
 * the intro, the format pills and a two-by-two grid of privacy cards. The right panel holds four
 * numbered step cards, two feature cards and a default "get started" button. File-local helpers
 * build these cards and badges from labels and frames tagged with properties and object names.
 * Both buttons, and Enter anywhere on the page, call finish(), which marks onboarding complete and
 * pops the page only when it was opened as a route and is still the current page.
 */
#include "features/onboarding/onboarding_screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/bridge/engine_facts.h"
#include "core/providers/app_providers.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icon_view.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

// An icon drawn in the theme's primary colour, optionally on a tinted
// circle; repainted with the window's palette so a theme change follows.
class IconBadge final : public QWidget {
 public:
  // size sets both sides of the square; without the circle, the icon fills the whole square.
  IconBadge(IconKind kind, int size, bool circle, QWidget* parent = nullptr)
      : QWidget(parent), kind_(kind), circle_(circle) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Colours are looked up on every paint, so a palette change needs only a repaint and no stored
    // colour.
    const AppColors& c = appColors(this);
    QRectF box = rect();
    if (circle_) {
      p.setPen(Qt::NoPen);
      p.setBrush(AppColors::withOpacity(c.accent, 0.14));
      p.drawEllipse(box);
      // Insets the icon box by 26% of each side on every edge, leaving the middle 48%: a 72-pixel
      // badge draws its icon in a centred box about 34.6 pixels wide (72 - 2 × 18.72).
      box = box.adjusted(box.width() * 0.26, box.height() * 0.26, -box.width() * 0.26, -box.height() * 0.26);
    }
    // The ink is derived from the accent colour in both cases, with or without the circle.
    paintAppIcon(p, kind_, box, AppColors::iconInk(c.accent));
  }

 private:
  IconKind kind_;
  bool circle_;
};

// The step number in a small filled circle.
class StepNumber final : public QWidget {
 public:
  // Fixed 26 by 26 square; the number is drawn centred in 13-pixel bold, whatever its number of
  // digits.
  StepNumber(int number, QWidget* parent = nullptr) : QWidget(parent), number_(number) { setFixedSize(26, 26); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColors& c = appColors(this);
    p.setPen(Qt::NoPen);
    p.setBrush(c.filledButton());  // the number is drawn in the background colour on it
    p.drawEllipse(rect());
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(c.background);
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
  }

 private:
  int number_;
};

// The label is owned by parent. A non-null style is stored as the textStyle dynamic property, and
// a null style sets no property. Word wrap is on unless wrap is false.
QLabel* label(const QString& text, const char* style, QWidget* parent, bool wrap = true) {
  auto* l = new QLabel(text, parent);
  if (style != nullptr) l->setProperty("textStyle", QString::fromLatin1(style));
  l->setWordWrap(wrap);
  return l;
}

// A null parent leaves the frame unowned until it is added to a layout whose widget then takes it.
QFrame* card(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setProperty("card", true);
  return f;
}

// _FormatPill: icon and label in a rounded outline.
QWidget* formatPill(IconKind icon, const QString& text) {
  // Built without a parent; pillRows reparents it when it adds the pill to a row.
  auto* pill = card(nullptr);
  pill->setObjectName(QStringLiteral("onboardingFormatPill"));
  // A style sheet on the pill itself rounds its corners to 15 pixels, whatever else the card
  // styling sets.
  pill->setStyleSheet(QStringLiteral("QFrame { border-radius: 15px; }"));
  auto* row = new QHBoxLayout(pill);
  row->setContentsMargins(10, 5, 12, 5);
  row->setSpacing(6);
  row->addWidget(new IconBadge(icon, 16, false));
  // No wrap, so the label stays on one line and the pill's width follows its text.
  row->addWidget(label(text, "label", pill, false));
  return pill;
}

// _SecurityCard: icon, bold title, small text.
QWidget* securityCard(IconKind icon, const QString& title, const QString& text) {
  auto* c = card(nullptr);
  c->setObjectName(QStringLiteral("onboardingSecurityCard"));
  auto* col = new QVBoxLayout(c);
  col->setContentsMargins(14, 12, 14, 12);
  col->setSpacing(6);
  col->addWidget(new IconBadge(icon, 22, false));
  col->addWidget(label(title, "titleMedium", c));
  col->addWidget(label(text, "bodySmall", c));
  // The stretch keeps the icon and texts at the top when a grid row gives this card more height
  // than it needs, for example when its neighbour's text wraps onto more lines.
  col->addStretch(1);
  return c;
}

// The title over the text that fills the rest of a card's row.
void addTitleAndText(QHBoxLayout* row, const QString& title, const QString& text, QWidget* owner) {
  // An unparented layout that the row takes over through addLayout; the labels themselves are
  // owned by owner.
  auto* col = new QVBoxLayout;
  col->setSpacing(4);
  col->addWidget(label(title, "titleMedium", owner));
  col->addWidget(label(text, "bodySmall", owner));
  // Stretch 1 gives the text column all the width left after the leading widgets.
  row->addLayout(col, 1);
}

// _StepCard: number, icon, title and text.
QWidget* stepCard(int number, IconKind icon, const QString& title, const QString& text) {
  auto* c = card(nullptr);
  c->setObjectName(QStringLiteral("onboardingStepCard"));
  auto* row = new QHBoxLayout(c);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto* lead = new QVBoxLayout;
  lead->setSpacing(8);
  // The number and the icon are centred over each other, and the stretch pushes both to the top of
  // the card.
  lead->addWidget(new StepNumber(number), 0, Qt::AlignHCenter);
  lead->addWidget(new IconBadge(icon, 20, false), 0, Qt::AlignHCenter);
  lead->addStretch(1);
  row->addLayout(lead);
  addTitleAndText(row, title, text, c);
  return c;
}

// _FeatureCard: icon, title, text.
QWidget* featureCard(IconKind icon, const QString& title, const QString& text) {
  auto* c = card(nullptr);
  c->setObjectName(QStringLiteral("onboardingFeatureCard"));
  auto* row = new QHBoxLayout(c);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  // Top-aligned so the 36-pixel circled badge stays level with the title when the text wraps.
  row->addWidget(new IconBadge(icon, 36, true), 0, Qt::AlignTop);
  addTitleAndText(row, title, text, c);
  return c;
}

// A panel that scrolls on its own.
QScrollArea* scrolling(QWidget* content, const QString& name) {
  // The area takes ownership of content. widgetResizable makes the content follow the viewport's
  // width, and with the horizontal bar always off, long text wraps instead of scrolling sideways.
  auto* area = new QScrollArea;
  area->setObjectName(name);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content and the viewport both stop filling their backgrounds, so the page background shows
  // through the panel.
  content->setAutoFillBackground(false);
  area->setWidget(content);
  area->viewport()->setAutoFillBackground(false);
  return area;
}

// Pills in rows of at most three, each row centred: the five labels fit
// the panel's width at the window's minimum size.
QWidget* pillRows(const QList<QWidget*>& pills) {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  // Steps i by three and takes the pills from i up to min(i + 3, n). Five pills give a row of
  // three and then a row of two, each set between equal stretches that centre it. An empty list
  // gives an empty widget.
  for (qsizetype i = 0; i < pills.size(); i += 3) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (qsizetype j = i; j < std::min(i + 3, pills.size()); ++j) row->addWidget(pills[j]);
    row->addStretch(1);
    col->addLayout(row);
  }
  return box;
}

}  // namespace

// scope_ is a reference, so the scope must outlive the screen.
OnboardingScreen::OnboardingScreen(ProviderScope& scope, bool popOnFinish, QWidget* parent)
    : QWidget(parent), scope_(scope), popOnFinish_(popOnFinish) {
  setObjectName(QStringLiteral("onboardingScreen"));
  setProperty("pane", QStringLiteral("background"));
  const AppLocalizations& t = l10n();

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(this);
  // The content column is capped at 1200 pixels wide; below that width it takes the whole row.
  content->setMaximumWidth(1200);
  outer->addWidget(content, 1);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(28, 16, 28, 20);
  column->setSpacing(14);

  // _TopBar
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  auto* icon = new AppIconView(28, 24, content);
  icon->setObjectName(QStringLiteral("onboardingAppIcon"));
  top->addWidget(icon);
  auto* name = label(t.appTitle(), "appBarTitle", content, false);
  top->addWidget(name);
  top->addStretch(1);
  auto* skip = new QPushButton(t.onboardingSkip(), content);
  skip->setObjectName(QStringLiteral("onboardingSkip"));
  skip->setProperty("variant", QStringLiteral("text"));
  // Skip does the same as Get started: both go straight to finish().
  connect(skip, &QPushButton::clicked, this, &OnboardingScreen::finish);
  top->addWidget(skip);
  column->addLayout(top);

  auto* panels = new QHBoxLayout;
  panels->setSpacing(24);
  column->addLayout(panels, 1);

  // Left panel: what and why.
  auto* left = new QWidget;
  auto* l = new QVBoxLayout(left);
  l->setContentsMargins(8, 12, 8, 12);
  l->setSpacing(14);
  l->addWidget(new IconBadge(IconKind::shieldCheck, 72, true), 0, Qt::AlignHCenter);
  auto* title = label(t.onboardingTitle(), "headlineSmall", left);
  title->setObjectName(QStringLiteral("onboardingTitle"));
  title->setAlignment(Qt::AlignCenter);
  l->addWidget(title);
  // The intro sentence depends on whether the engine in this scope recognises names.
  auto* intro = label(t.onboardingIntro(engineRecognisesNames(scope_)), "muted", left);
  intro->setObjectName(QStringLiteral("onboardingIntro"));
  intro->setAlignment(Qt::AlignCenter);
  l->addWidget(intro);
  l->addWidget(pillRows({formatPill(IconKind::document, t.formatPdf()),
                         formatPill(IconKind::document, t.formatWord()),
                         formatPill(IconKind::document, t.formatSheets()),
                         formatPill(IconKind::upload, t.formatOcr()),
                         formatPill(IconKind::document, t.formatText())}));
  auto* security = new QGridLayout;
  security->setSpacing(10);
  const QList<QWidget*> cards{
      securityCard(IconKind::cloudOff, t.onboardingNoCloudTitle(), t.onboardingNoCloudText()),
      securityCard(IconKind::lock, t.onboardingRamOnlyTitle(), t.onboardingRamOnlyText()),
      securityCard(IconKind::shield, t.onboardingNoTelemetryTitle(), t.onboardingNoTelemetryText()),
      securityCard(IconKind::check, t.onboardingNoAccountTitle(), t.onboardingNoAccountText())};
  // Index i goes to grid row i / 2 and column i % 2, so cards 0 to 3 land at (0,0), (0,1), (1,0)
  // and (1,1). The equal column stretches below keep both columns the same width.
  for (int i = 0; i < cards.size(); ++i) security->addWidget(cards[i], i / 2, i % 2);
  security->setColumnStretch(0, 1);
  security->setColumnStretch(1, 1);
  l->addLayout(security);
  l->addStretch(1);
  panels->addWidget(scrolling(left, QStringLiteral("onboardingLeftPanel")), 1);

  // Right panel: how it works.
  auto* right = new QWidget;
  auto* r = new QVBoxLayout(right);
  r->setContentsMargins(8, 12, 8, 12);
  r->setSpacing(10);
  auto* how = label(t.onboardingHowItWorks(), "headlineSmall", right);
  r->addWidget(how);
  const IconKind stepIcons[] = {IconKind::upload, IconKind::shieldCheck, IconKind::copy, IconKind::document};
  // Steps are numbered 1 to 4 on screen but their texts are fetched with indexes 0 to 3; the count
  // 4 must match the four entries of stepIcons.
  for (int i = 0; i < 4; ++i)
    r->addWidget(stepCard(i + 1, stepIcons[i], t.onboardingStepTitle(i), t.onboardingStepText(i)));
  r->addSpacing(4);
  r->addWidget(featureCard(IconKind::settings, t.onboardingPatternLibraryTitle(), t.onboardingPatternLibraryText()));
  r->addWidget(featureCard(IconKind::copy, t.onboardingChunkingTitle(), t.onboardingChunkingText()));
  r->addSpacing(6);
  auto* start = new QPushButton(t.onboardingGetStarted(), right);
  start->setObjectName(QStringLiteral("onboardingGetStarted"));
  start->setProperty("variant", QStringLiteral("filled"));
  connect(start, &QPushButton::clicked, this, &OnboardingScreen::finish);
  // The default button, as in a dialog: Enter anywhere on the page presses
  // it (a button that has the focus still takes Enter itself).
  start->setDefault(true);
  // One shortcut for each Enter key (main and keypad), scoped to this widget and its children, so
  // Enter presses the button even when no other button on the page has the focus.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(keys, this, start, &QPushButton::click, Qt::WidgetWithChildrenShortcut);
    enter->setObjectName(QStringLiteral("onboardingEnter"));
  }
  r->addWidget(start);
  r->addStretch(1);
  panels->addWidget(scrolling(right, QStringLiteral("onboardingRightPanel")), 1);
}

void OnboardingScreen::finish() {
  // complete() may let the gate swap out and delete this page before it returns; the QPointer
  // becomes null if so, and the check below then stops before any member is touched.
  QPointer<OnboardingScreen> self(this);
  scope_.read(onboardingStatusProvider).complete();
  // The gate may have replaced this page while the status changed.
  if (!self || !popOnFinish_) return;
  // Pops only while this page is still the navigator's current page, so a page pushed on top in
  // the meantime is not closed instead.
  if (Navigator* nav = Navigator::of(this); nav != nullptr && nav->currentPage() == this) nav->pop();
}

}  // namespace pellorin
