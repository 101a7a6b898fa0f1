/*
 * Builds the inspector's three state pages: the idle start page with its drop zone, action cards
 * and privacy guarantees, the loading page and the error page. The pages do no work of their own:
 * button clicks come out as signals (openFile, trySample, openBatch, back, openAnotherFile, retry,
 * tokenizerChanged), and outside code fills the pages through showEngine, setDragActive, setStep
 * and setFailure. IdleBody and ErrorBody place the keyboard focus when the program shows them. The
 * loading and error pages post accessibility events so that screen readers announce each new step
 * or failure.
 */
#include "features/inspector/state_bodies.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "kit/views/themed_widgets.h"
#include "features/inspector/token_metrics_card.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icon_view.h"
#include "kit/views/privacy_chip.h"
#include "kit/views/spinner.h"
#include "kit/l10n/app_localizations.h"
#include "kit/l10n/desktop_menu_texts.h"

namespace pellorin {
namespace {

// Builds a card with a glyph-and-title head, an optional boxed shortcut hint at the right, a
// wrapped body text and the given button. The static_cast relies on card() giving the frame a
// QVBoxLayout.
QFrame* actionCard(const QString& name, IconKind glyph, const QString& title, const QString& shortcut,
                   const QString& text, QPushButton* button, QWidget* parent) {
  QFrame* frame = card(name, 18, parent);
  auto* col = static_cast<QVBoxLayout*>(frame->layout());
  const AppColors& c = appColors(parent);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(glyphLabel(glyph, c.accent, 22, frame));
  head->addWidget(styledLabel(title, "titleMedium", frame), 1);
  // An empty shortcut adds no hint; the try-sample card passes none.
  if (!shortcut.isEmpty()) {
    auto* hint = styledLabel(shortcut, "caption", frame);
    hint->setObjectName(name + QStringLiteral("Shortcut"));
    hint->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 6px; padding: 2px 6px;")
                            .arg(cssColor(AppColors::withOpacity(c.muted, 0.35))));
    head->addWidget(hint);
  }
  col->addLayout(head);
  auto* body = styledLabel(text, "bodySmall", frame);
  body->setWordWrap(true);
  col->addWidget(body);
  col->addWidget(button);
  return frame;
}

}  // namespace

// The content is capped at 1200 pixels wide and centred between stretches inside a scroll area.
IdleBody::IdleBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("idleBody"));
  // Holds the focus on arrival without being a Tab stop of its own.
  setFocusPolicy(Qt::ClickFocus);
  const AppColors& c = appColors(parent);
  auto* content = new QWidget(this);
  content->setMaximumWidth(1200);
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(32, 24, 32, 32);
  col->setSpacing(24);

  // Header: icon, title, subtitle, chips.
  auto* header = new QHBoxLayout;
  header->setSpacing(14);
  auto* icon = new AppIconView(36, 28, content);
  icon->setAccessibleName(QString());
  header->addWidget(icon, 0, Qt::AlignVCenter);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  auto* title = styledLabel(l10n().appTitle(), "headlineSmall", content);
  title->setObjectName(QStringLiteral("idleTitle"));
  titles->addWidget(title);
  titles->addWidget(styledLabel(
      l10n().inspectorIdleTagline(), "bodySmall", content));
  header->addLayout(titles, 1);
  header->addWidget(new PrivacyChip(IconKind::lockFine, l10n().inspectorChipOnDevice(), content));
  header->addWidget(new PrivacyChip(IconKind::network, l10n().inspectorChipZeroTelemetry(), content));
  header->addWidget(new PrivacyChip(IconKind::memory, l10n().inspectorChipRamOnly(), content));
  col->addLayout(header);

  auto* row = new QHBoxLayout;
  row->setSpacing(24);

  // The drop zone: all of it opens a file.
  auto* zone = new QFrame(content);
  zone->setObjectName(QStringLiteral("dropZone"));
  zone->setCursor(Qt::PointingHandCursor);
  zone->setAccessibleName(l10n().inspectorDropTitle());
  zone->setStyleSheet(QStringLiteral("QFrame#dropZone { background: %1; border: 2px dashed %2; border-radius: 16px; }"
                                     "QFrame#dropZone:hover { background: %3; }"
                                     "QFrame#dropZone[dragActive=\"true\"] { background: %4; border-color: %5; }")
                          .arg(cssColor(c.surface), cssColor(AppColors::withOpacity(c.accent, 0.35)),
                               cssColor(AppColors::withOpacity(c.accent, 0.06)),
                               cssColor(AppColors::withOpacity(c.accent, 0.14)), cssColor(c.accent)));
  // A QFrame has no clicked signal, so releases on the zone are caught in this body's eventFilter.
  zone->installEventFilter(this);
  dropZone_ = zone;
  auto* z = new QVBoxLayout(zone);
  z->setContentsMargins(40, 40, 40, 40);
  z->setSpacing(14);
  z->addStretch();
  auto* upload = new QLabel(zone);
  upload->setPixmap(appIconPixmap(IconKind::uploadFine, c.accent, 34));
  upload->setFixedSize(72, 72);
  upload->setAlignment(Qt::AlignCenter);
  upload->setStyleSheet(QStringLiteral("background: %1; border-radius: 36px;")
                            .arg(cssColor(AppColors::withOpacity(c.accent, 0.12))));
  z->addWidget(upload, 0, Qt::AlignHCenter);
  auto* dropTitle = styledLabel(l10n().inspectorDropTitle(), "headlineSmall", zone);
  dropTitle->setAlignment(Qt::AlignCenter);
  z->addWidget(dropTitle);
  auto* line = styledLabel(l10n().inspectorDropText(), "bodySmall", zone);
  line->setAlignment(Qt::AlignCenter);
  line->setWordWrap(true);
  line->setFixedWidth(440);
  // Reserves the height the wrapped text needs at 440 pixels, so the layout cannot make the label
  // shorter than its lines.
  line->setMinimumHeight(line->heightForWidth(440));
  z->addWidget(line, 0, Qt::AlignHCenter);
  auto* openRow = new QHBoxLayout;
  openRow->addStretch();
  auto* open = variantButton(l10n().inspectorOpenFile(), "filled", QStringLiteral("openFileButton"), zone);
  open->setIcon(appIcon(IconKind::folder, c.background, 20));
  open->setMinimumWidth(180);
  connect(open, &QPushButton::clicked, this, &IdleBody::openFile);
  openRow->addWidget(open);
  auto* hint = styledLabel(menu_text::openFileShortcut().toString(QKeySequence::NativeText), "caption", zone);
  hint->setObjectName(QStringLiteral("openFileShortcut"));
  hint->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 6px; padding: 2px 6px;")
                          .arg(cssColor(AppColors::withOpacity(c.muted, 0.35))));
  openRow->addWidget(hint, 0, Qt::AlignVCenter);
  openRow->addStretch();
  z->addLayout(openRow);
  QList<QWidget*> formats;
  const AppLocalizations& t = l10n();
  // The format chips are collected first and then placed between two stretches, which centres the
  // row.
  for (const QString& f : {t.formatPdf(), t.formatWord(), t.formatSheets(), t.formatOcr(), t.formatText()}) {
    auto* chip = styledLabel(f, "", zone);
    chip->setProperty("chip", true);
    chip->setObjectName(QStringLiteral("formatChip"));
    formats << chip;
  }
  auto* formatsRow = new QHBoxLayout;
  formatsRow->addStretch();
  for (QWidget* chip : formats) formatsRow->addWidget(chip);
  formatsRow->addStretch();
  z->addLayout(formatsRow);
  z->addStretch();
  row->addWidget(zone, 1);

  // The right column.
  auto* right = new QWidget(content);
  right->setFixedWidth(360);
  auto* rcol = new QVBoxLayout(right);
  rcol->setContentsMargins(0, 0, 0, 0);
  rcol->setSpacing(16);
  auto* sample = variantButton(l10n().inspectorSanitizeSample(), "outlined",
                               QStringLiteral("sanitizeSampleButton"), right);
  connect(sample, &QPushButton::clicked, this, &IdleBody::trySample);
  rcol->addWidget(actionCard(QStringLiteral("trySampleCard"), IconKind::boltFine, l10n().inspectorTrySampleTitle(), {},
                             l10n().inspectorTrySampleText(), sample, right));
  auto* batch = variantButton(l10n().inspectorBatchSanitize(), "outlined", QStringLiteral("batchSanitizeButton"), right);
  connect(batch, &QPushButton::clicked, this, &IdleBody::openBatch);
  rcol->addWidget(actionCard(QStringLiteral("batchCard"), IconKind::splitFine, l10n().inspectorBatchSanitize(),
                             menu_text::batchShortcut().toString(QKeySequence::NativeText),
                             l10n().inspectorBatchText(), batch, right));
  QFrame* guarantees = card(QStringLiteral("privacyGuarantees"), 18, right);
  auto* gcol = static_cast<QVBoxLayout*>(guarantees->layout());
  gcol->addWidget(styledLabel(l10n().inspectorGuaranteesTitle(), "caption", guarantees));
  const struct {
    IconKind glyph;
    QString title;
    QString subtitle;
  } rows[] = {{IconKind::shieldCheckFine, l10n().inspectorGuaranteeEngine(), {}},
              {IconKind::network, l10n().inspectorGuaranteeNoNetwork(), l10n().inspectorGuaranteeNoNetworkText()},
              // What is zeroed: the engine's request and result buffers.
              {IconKind::memory, l10n().inspectorGuaranteeRamOnly(), l10n().inspectorGuaranteeRamOnlyText()}};
  for (const auto& r : rows) {
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    h->addWidget(glyphLabel(r.glyph, c.success, 20, guarantees), 0, Qt::AlignTop);
    auto* t = new QVBoxLayout;
    t->setSpacing(0);
    t->addWidget(styledLabel(r.title, "label", guarantees));
    QLabel* subtitle = styledLabel(r.subtitle, "bodySmall", guarantees);
    subtitle->setWordWrap(true);
    t->addWidget(subtitle);
    // The first row's subtitle, empty at first, is kept as engineLine_ for showEngine to fill;
    // once it is set, this check leaves the later rows' subtitles alone.
    if (engineLine_ == nullptr) {
      engineLine_ = subtitle;
      engineLine_->setObjectName(QStringLiteral("engineGuarantee"));
    }
    h->addLayout(t, 1);
    gcol->addLayout(h);
  }
  rcol->addWidget(guarantees);
  rcol->addStretch();
  row->addWidget(right);
  col->addLayout(row, 1);

  // A window shorter than the page (a 1280 x 800 screen, larger text)
  // scrolls it: squeezed instead, the cards' wrapped lines were drawn over
  // one another.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("idleScroll"));
  // A resizable widget takes the viewport's width, so only vertical scrolling is needed and the
  // horizontal bar is turned off.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keeps the scroll area itself out of the Tab order.
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* page = new QWidget(scroll);
  auto* centred = new QHBoxLayout(page);
  centred->setContentsMargins(0, 0, 0, 0);
  centred->addStretch();
  centred->addWidget(content, 100);
  centred->addStretch();
  scroll->setWidget(page);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

// The cases are checked in order: no engine gives the fallback line whatever findsNames is; an
// engine without a name model gives the no-names line; otherwise the with-names line is given.
QString IdleBody::engineGuarantee(bool engineLoaded, bool findsNames) {
  if (!engineLoaded) return l10n().inspectorEngineFallback();
  if (!findsNames) return l10n().inspectorEngineWithoutNames();
  return l10n().inspectorEngineWithNames();
}

// Only replaces the engine row's subtitle text.
void IdleBody::showEngine(bool engineLoaded, bool findsNames) {
  engineLine_->setText(engineGuarantee(engineLoaded, findsNames));
}

// Only a left-button release on the drop zone opens a file and is consumed; other buttons, other
// events and other watched objects go on to the base filter.
bool IdleBody::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dropZone_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Q_EMIT openFile();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The property is absent at first and reads as false, so setDragActive(false) on a fresh page
// returns at once; only a real change pays for a re-polish.
void IdleBody::setDragActive(bool active) {
  if (dropZone_->property("dragActive").toBool() == active) return;
  dropZone_->setProperty("dragActive", active);
  // A dynamic property takes effect in the style sheet only on a re-polish.
  dropZone_->style()->unpolish(dropZone_);
  dropZone_->style()->polish(dropZone_);
  dropZone_->update();
}

// Passes the event to QWidget unchanged; clicks on the drop zone are handled in eventFilter.
void IdleBody::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

void IdleBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;  // the window restored, not the page shown
  // Without this the window's first Tab stop (the app bar's settings
  // button, or Open File itself) takes the focus on its own, and the
  // first Tab skips past "Open File". Set before the window is active, the
  // focus is kept for when it is.
  QWidget* focus = window()->focusWidget();
  // The focus moves here when there is none, when it is on the page itself, or when it sits
  // outside this page or on a hidden widget; a visible widget inside the page keeps it.
  if (focus == nullptr || focus == this || !isAncestorOf(focus) || !focus->isVisible()) setFocus(Qt::OtherFocusReason);
}

// The page and the spinner carry the same processing name; the step line stays hidden until
// setStep gets a non-empty text.
LoadingBody::LoadingBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("loadingBody"));
  setAccessibleName(l10n().inspectorProcessing());
  auto* col = new QVBoxLayout(this);
  col->addStretch();
  auto* spinner = new Spinner(this);
  spinner->setAccessibleName(l10n().inspectorProcessing());
  col->addWidget(spinner, 0, Qt::AlignHCenter);
  step_ = styledLabel({}, "muted", this);
  step_->setObjectName(QStringLiteral("loadingStep"));
  step_->setAlignment(Qt::AlignCenter);
  step_->hide();
  col->addSpacing(12);
  col->addWidget(step_, 0, Qt::AlignHCenter);
  col->addStretch();
}

void LoadingBody::setStep(const QString& step) {
  // Returns only when both the text and its visibility already match. Example: while empty and
  // hidden, setStep("") returns at once; after setStep("Reading"), setStep("") clears and hides
  // the line and sends one NameChanged event. isVisible() is also false while the page itself is
  // hidden, so the same step set again then is applied and announced again.
  if (step_->text() == step && step_->isVisible() == !step.isEmpty()) return;
  step_->setText(step);
  step_->setVisible(!step.isEmpty());
  // Announced like the spinner's label, for screen readers.
  QAccessibleEvent announce(step_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&announce);
}

// The page has two ways to open another file, a text button in the top row and a filled one in the
// centre; setFailure shows exactly one of them.
ErrorBody::ErrorBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("errorBody"));
  const AppColors& c = appColors(parent);
  auto* content = new QWidget(this);
  content->setMaximumWidth(720);
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(20, 16, 20, 24);
  auto* top = new QHBoxLayout;
  auto* back = variantButton(l10n().inspectorBack(), "text", QStringLiteral("errorBackToStart"), content);
  back->setIcon(appIcon(IconKind::home, c.accent, 18));
  auto* another =
      variantButton(l10n().inspectorOpenAnotherFile(), "text", QStringLiteral("errorOpenAnotherFile"), content);
  anotherAbove_ = another;
  another->setIcon(appIcon(IconKind::folder, c.accent, 18));
  connect(back, &QPushButton::clicked, this, &ErrorBody::back);
  connect(another, &QPushButton::clicked, this, &ErrorBody::openAnotherFile);
  top->addWidget(back);
  top->addWidget(another);
  top->addStretch();
  col->addLayout(top);
  auto* pickerRow = new QHBoxLayout;
  pickerRow->addStretch();
  // Starts at charCount; setFailure sets it to the tokenizer passed in, and the page only reports
  // changes made with it.
  tokenizer_ = new ModelSelectorDropdown(TokenizerType::charCount, content);
  connect(tokenizer_, &ModelSelectorDropdown::changed, this, &ErrorBody::tokenizerChanged);
  pickerRow->addWidget(tokenizer_);
  col->addLayout(pickerRow);
  auto* middle = new QWidget(content);
  middle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* middleLayout = new QVBoxLayout(middle);
  // The bottom margin of 48 pixels sets the centred block above the middle.
  middleLayout->setContentsMargins(0, 0, 0, 48);
  centre_ = new QWidget(middle);
  centre_->setObjectName(QStringLiteral("errorCentre"));
  auto* centre = new QVBoxLayout(centre_);
  centre->setSpacing(16);
  auto* icon = new QLabel(centre_);
  icon->setPixmap(appIconPixmap(IconKind::error, c.warning, 56));
  centre->addWidget(icon, 0, Qt::AlignHCenter);
  message_ = styledLabel({}, "", centre_);
  message_->setObjectName(QStringLiteral("errorMessage"));
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setStyleSheet(QStringLiteral("font-size: 15px;"));
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // As wide as the column, its lines centred: on the icon's and the
  // button's axis (a capped width would leave it at the column's left).
  centre->addWidget(message_);
  retry_ = variantButton(l10n().inspectorRetry(), "filled", QStringLiteral("retryButton"), centre_);
  retry_->setMinimumWidth(180);
  connect(retry_, &QPushButton::clicked, this, &ErrorBody::retry);
  centre->addWidget(retry_, 0, Qt::AlignHCenter);
  openInstead_ =
      variantButton(l10n().inspectorOpenAnotherFile(), "filled", QStringLiteral("errorOpenAnotherFileMain"), centre_);
  openInstead_->setIcon(appIcon(IconKind::folder, c.background, 18));
  openInstead_->setMinimumWidth(180);
  // Hidden until setFailure finds that a retry cannot succeed.
  openInstead_->hide();
  connect(openInstead_, &QPushButton::clicked, this, &ErrorBody::openAnotherFile);
  centre->addWidget(openInstead_, 0, Qt::AlignHCenter);
  middleLayout->addWidget(centre_, 0, Qt::AlignVCenter);
  col->addWidget(middle, 1);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addStretch();
  outer->addWidget(content, 100);
  outer->addStretch();
}

void ErrorBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show is a window restore, which leaves the focus alone.
  if (event->spontaneous()) return;
  QWidget* focus = window()->focusWidget();
  // Focus already on a visible widget inside the page stays. Otherwise Retry gets it when shown,
  // else the centre's open-file button; isVisibleTo(this) judges the button against this page
  // alone, not against the page's own ancestors.
  if (focus != nullptr && focus->isVisible() && isAncestorOf(focus)) return;
  (retry_->isVisibleTo(this) ? retry_ : openInstead_)->setFocus(Qt::OtherFocusReason);
}

bool ErrorBody::retryCanSucceed(const SanitizeFailure& failure, bool image) {
  // The first group of codes may succeed on another try and parseFailed only for an image. The
  // remaining codes, ok among them, end at the break and give false.
  switch (failure.code) {
    case SanitizeErrorCode::fileOpenFailed:
    case SanitizeErrorCode::scannedPdfNeedsOcr:
    case SanitizeErrorCode::outOfMemory:
    case SanitizeErrorCode::invalidPiiRegex:
    case SanitizeErrorCode::unknown:
      return true;
    case SanitizeErrorCode::parseFailed:
      // An image's text comes from recognition, which other languages or
      // another try can find; a file that does not parse stays so.
      return image;
    case SanitizeErrorCode::ok:
    case SanitizeErrorCode::abiMismatch:
    case SanitizeErrorCode::invalidRequest:
    case SanitizeErrorCode::unsupportedFileType:
    case SanitizeErrorCode::encryptedPdf:
    case SanitizeErrorCode::tokenizerVocabMissing:
    case SanitizeErrorCode::documentTooComplex:
      break;
  }
  // Also reached for a code value outside the listed cases.
  return false;
}

void ErrorBody::setFailure(const SanitizeFailure& failure, TokenizerType tokenizer, bool image) {
  // Example: encryptedPdf gives no retry, so Retry and the top-row open button are hidden and the
  // centre open button shows. parseFailed with image true shows Retry and the top-row button
  // instead.
  const bool retry = retryCanSucceed(failure, image);
  retry_->setVisible(retry);
  openInstead_->setVisible(!retry);
  // Where the main answer is to open another file, the top row does not
  // offer it a second time.
  anotherAbove_->setVisible(retry);
  message_->setText(failure.message);
  // The container carries the message in its accessible name, and the Alert event makes screen
  // readers announce it.
  centre_->setAccessibleName(l10n().inspectorErrorAnnouncement(failure.message));
  tokenizer_->setCurrent(tokenizer);
  QAccessibleEvent announce(centre_, QAccessible::Alert);
  QAccessible::updateAccessibility(&announce);
}

}  // namespace pellorin
