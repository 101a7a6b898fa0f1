/*
 * Builds the preview panes for a clean and a raw DocumentText. CleanPreview holds the clean text
 * and its ChunkSpan list, and draws an excerpt of the current part through MarkdownView. It drives
 * a ChunkNav, which only reports the position asked for and copy clicks; CleanPreview clamps that
 * position and redraws. PreviewTabView and PreviewSideBySideView each own one CleanPreview and one
 * RawPreview, skip setTexts when neither text changed and pass copyPart up. The side-by-side view
 * also shows or hides the two panes from a segmented control.
 */
#include "features/inspector/preview_views.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "core/screens/inspector/preview_excerpt.h"
#include "kit/views/code_view.h"
#include "kit/views/markdown_view.h"
#include "kit/views/themed_widgets.h"
#include "kit/theme/app_colors.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

// The bordered pane the previews sit in (background colour, radius 8,
// border of the muted colour at 20 %).
QFrame* previewFrame(const QString& objectName, QWidget* parent) {
  // The selectors name this frame by its object name, so border, radius and background land on it
  // alone and not on the text views inside, which are QFrame subclasses too.
  auto* frame = new QFrame(parent);
  frame->setObjectName(objectName);
  const AppColors& c = appColors(parent);
  frame->setStyleSheet(
      QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }"
                     "QFrame#%1 QTextBrowser, QFrame#%1 QPlainTextEdit { background: transparent; border: none; }")
          .arg(objectName, cssColor(c.background), cssColor(AppColors::withOpacity(c.muted, 0.20))));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return frame;
}

// The stretch pushes the optional trailing widget to the right edge; a null trailing widget adds
// nothing after it.
QWidget* paneHeader(IconKind glyph, const QString& title, QWidget* parent, QWidget* trailing) {
  auto* header = new QWidget(parent);
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(12, 8, 8, 8);
  h->setSpacing(8);
  h->addWidget(glyphLabel(glyph, appColors(parent).accent, 16, header));
  h->addWidget(styledLabel(title, "label", header));
  h->addStretch();
  if (trailing) h->addWidget(trailing);
  return header;
}

// The line under a pane that says only the start of the text is drawn.
QLabel* excerptNote(QWidget* parent) {
  QLabel* note = styledLabel({}, "caption", parent);
  note->setObjectName(QStringLiteral("previewNote"));
  note->setWordWrap(true);
  note->setContentsMargins(12, 4, 12, 8);
  note->hide();
  return note;
}

// The text is replaced every time and visibility follows truncated(), so a whole excerpt after a
// cut one hides the note again.
void showNote(QLabel* note, const PreviewExcerpt& excerpt) {
  note->setText(previewTruncationNote(excerpt));
  note->setVisible(excerpt.truncated());
}

}  // namespace

// The buttons never move the position themselves: they emit position_ minus or plus one, which may
// lie outside the parts, and the owner clamps it and calls show() back.
ChunkNav::ChunkNav(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chunkNav"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  previous_ = iconButton(IconKind::chevronLeft, l10n().inspectorPreviousPart(), QStringLiteral("previousPart"), this);
  label_ = styledLabel({}, "label", this);
  label_->setObjectName(QStringLiteral("partLabel"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setMinimumWidth(80);
  copy_ = iconButton(IconKind::copyFine, l10n().inspectorCopyPart(), QStringLiteral("copyPart"), this);
  next_ = iconButton(IconKind::chevronRight, l10n().inspectorNextPart(), QStringLiteral("nextPart"), this);
  h->addWidget(previous_);
  h->addWidget(label_);
  h->addWidget(copy_);
  h->addWidget(next_);
  connect(previous_, &QToolButton::clicked, this, [this] { Q_EMIT positionChanged(position_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { Q_EMIT positionChanged(position_ + 1); });
  connect(copy_, &QToolButton::clicked, this, [this] {
    if (count_ > 0) Q_EMIT copyShown();
  });
}

// Example: 3 parts and position 5 give position_ 2, with Previous enabled and Next disabled. With
// no parts the position is 0, both buttons are disabled and the label keeps its old text.
void ChunkNav::show(const QList<ChunkSpan>& chunks, int position) {
  count_ = chunks.size();
  position_ = chunks.isEmpty() ? 0 : std::clamp(position, 0, int(chunks.size()) - 1);
  previous_->setEnabled(position_ >= 1);
  next_->setEnabled(position_ < int(chunks.size()) - 1);
  if (!chunks.isEmpty()) {
    const ChunkSpan& c = chunks.at(position_);
    // The label uses the span's own index and total, not position_.
    label_->setText(l10n().partOfChunk(c.index, c.total));
    QAccessibleEvent announce(label_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&announce);
  }
}

CleanPreview::CleanPreview(bool withHeader, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cleanPreview"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  nav_ = new ChunkNav(this);
  QFrame* frame = previewFrame(QStringLiteral("cleanPane"), this);
  if (withHeader) {
    frame->layout()->addWidget(paneHeader(IconKind::checkCircle, l10n().inspectorCleanMarkdown(), frame, nav_));
  } else {
    auto* navRow = new QHBoxLayout;
    navRow->addStretch();
    navRow->addWidget(nav_);
    navRow->addStretch();
    col->addLayout(navRow);
  }
  markdown_ = new MarkdownView(frame);
  // A document without text would leave two blank panes and the user
  // guessing whether anything was read.
  markdown_->setPlaceholderText(l10n().inspectorNoText());
  frame->layout()->addWidget(markdown_);
  note_ = excerptNote(frame);
  frame->layout()->addWidget(note_);
  col->addWidget(frame, 1);
  // For an empty list, max(0, …) keeps the upper bound at 0, so clamp never gets an upper bound
  // below its lower one.
  connect(nav_, &ChunkNav::positionChanged, this, [this](int p) {
    position_ = std::clamp(p, 0, std::max(0, int(chunks_.size()) - 1));
    showPosition();
  });
  // Copies the whole part from clean_, not the drawn excerpt; the position is clamped again so
  // that at() stays in range of the current list.
  connect(nav_, &ChunkNav::copyShown, this, [this] {
    if (chunks_.isEmpty()) return;
    const ChunkSpan& c = chunks_.at(std::clamp(position_, 0, int(chunks_.size()) - 1));
    Q_EMIT copyPart(clean_.part(c.from, c.length).toString(), c.index, c.total);
  });
}

namespace {

// A UTF-8 text's parts in bytes, a UTF-16 text's in its units: either way
// what DocumentText::part takes.
QList<ChunkSpan> locateParts(const DocumentText& text) {
  return text.isUtf8() ? locateChunks(text.utf8()) : locateChunks(text.toString());
}

}  // namespace

// Each call resets the position and bumps generation_, so a worker result for an earlier text is
// dropped. Texts up to kLocateAtOnce in size are split here; larger ones are drawn once without
// parts, then again when the worker answers.
void CleanPreview::setText(const DocumentText& clean) {
  clean_ = clean;
  position_ = 0;
  const quint64 generation = ++generation_;
  if (clean.size() <= kLocateAtOnce) {
    chunks_ = locateParts(clean);
    showPosition();
    return;
  }
  // Finding the parts reads the whole text: on a worker, with the start of
  // the whole text on screen meanwhile.
  chunks_.clear();
  showPosition();
  // The lambda copies clean, so the worker reads its own text; .then(this, …) runs the
  // continuation on this widget's thread, beside every other use of generation_ and chunks_.
  QtConcurrent::run([clean] { return locateParts(clean); })
      .then(this, [this, generation](const QList<ChunkSpan>& chunks) {
        // A later setText has run since this search began, and its own parts must stand.
        if (generation != generation_) return;
        chunks_ = chunks;
        showPosition();
      });
}

void CleanPreview::restart() {
  position_ = 0;
  showPosition();
}

// With fewer than two parts the nav is hidden and the whole text's excerpt is drawn, which also
// covers the wait for a worker while chunks_ is empty. Example: 4 parts and position_ 7 draw the
// last part, index 3.
void CleanPreview::showPosition() {
  const bool parts = chunks_.size() >= 2;
  nav_->setVisible(parts);
  if (!parts) {
    const PreviewExcerpt excerpt = previewExcerpt(clean_, PreviewSyntax::markdown);
    markdown_->setMarkdownText(excerpt.shown);
    showNote(note_, excerpt);
    return;
  }
  position_ = std::clamp(position_, 0, int(chunks_.size()) - 1);
  nav_->show(chunks_, position_);
  const ChunkSpan& part = chunks_.at(position_);
  const PreviewExcerpt excerpt = previewExcerpt(clean_.part(part.from, part.length), PreviewSyntax::markdown);
  markdown_->setMarkdownText(excerpt.shown);
  showNote(note_, excerpt);
}

RawPreview::RawPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rawPreview"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  code_ = new CodeView(this);
  code_->setPlaceholderText(l10n().inspectorNoText());
  col->addWidget(code_, 1);
  note_ = excerptNote(this);
  col->addWidget(note_);
}

void RawPreview::setText(const DocumentText& raw) {
  const PreviewExcerpt excerpt = previewExcerpt(raw, PreviewSyntax::plain);
  // Blank lines alone say nothing either: the pane is left empty, which
  // shows that there is no text.
  const bool blank = std::ranges::all_of(excerpt.shown, [](QChar c) { return c.isSpace(); });
  // A whitespace-only excerpt becomes an empty string, so the placeholder set in the constructor
  // shows; the note still follows the excerpt.
  code_->setPlainText(blank ? QString() : excerpt.shown);
  showNote(note_, excerpt);
}

// Tab and page indexes match (0 clean, 1 raw), so currentChanged drives the stack directly; only
// the clean preview's copyPart is passed on.
PreviewTabView::PreviewTabView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewTabView"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("previewTabs"));
  tabs_->addTab(l10n().inspectorCleanMarkdown());
  tabs_->addTab(l10n().inspectorRawFile());
  tabs_->setExpanding(true);
  tabs_->setDrawBase(false);
  col->addWidget(tabs_);
  pages_ = new QStackedWidget(this);
  pages_->setFixedHeight(280);
  clean_ = new CleanPreview(false, pages_);
  QFrame* rawFrame = previewFrame(QStringLiteral("rawPaneNarrow"), pages_);
  raw_ = new RawPreview(rawFrame);
  rawFrame->layout()->addWidget(raw_);
  pages_->addWidget(clean_);
  pages_->addWidget(rawFrame);
  col->addWidget(pages_);
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  connect(clean_, &CleanPreview::copyPart, this, &PreviewTabView::copyPart);
}

// cleanText_ is none until the first call, so the first texts always go through. When either text
// differs, both previews are reset and the clean tab is selected again.
void PreviewTabView::setTexts(const DocumentText& clean, const DocumentText& raw) {
  if (cleanText_ && clean == *cleanText_ && raw == rawText_) return;
  cleanText_ = clean;
  rawText_ = raw;
  clean_->setText(clean);
  raw_->setText(raw);
  tabs_->setCurrentIndex(0);
}

PreviewSideBySideView::PreviewSideBySideView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewSideBySideView"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);

  // The segmented control: one choice, no check marks.
  const AppColors& c = appColors(parent);
  auto* segmentsBox = new QFrame(this);
  segmentsBox->setObjectName(QStringLiteral("previewModeSegments"));
  segmentsBox->setStyleSheet(
      QStringLiteral("QFrame#previewModeSegments { border: 1px solid %1; border-radius: 10px; }"
                     "QFrame#previewModeSegments QPushButton { border: none; border-radius: 8px; padding: 5px 12px;"
                     " background: transparent; font-size: 12px; font-weight: 600; min-height: 0; }"
                     "QFrame#previewModeSegments QPushButton:checked { background: %2; color: %3; }"
                     // Focus is a ring, not the tint that marks the chosen segment;
                     // the padding gives back the ring's width.
                     "QFrame#previewModeSegments QPushButton:focus { border: 2px solid %4; padding: 3px 10px; }")
          .arg(cssColor(c.cardBorder()), cssColor(AppColors::withOpacity(c.accent, 0.18)), cssColor(c.accent),
               cssColor(c.focusRing())));
  auto* seg = new QHBoxLayout(segmentsBox);
  seg->setContentsMargins(3, 3, 3, 3);
  seg->setSpacing(2);
  // Each button's id is its PreviewViewMode value, so idClicked's id casts straight back to a mode
  // and setMode finds the button by mode.
  segments_ = new QButtonGroup(this);
  segments_->setExclusive(true);
  const struct {
    PreviewViewMode mode;
    const char* text;
    const char* name;
    IconKind glyph;
  } modes[] = {{PreviewViewMode::split, "Split", "modeSplit", IconKind::splitFine},
               {PreviewViewMode::clean, "Clean", "modeClean", IconKind::checkCircle},
               {PreviewViewMode::raw, "Raw", "modeRaw", IconKind::data}};
  for (const auto& m : modes) {
    auto* b = new QPushButton(QString::fromLatin1(m.text), segmentsBox);
    b->setObjectName(QString::fromLatin1(m.name));
    b->setCheckable(true);
    b->setIcon(appIcon(m.glyph, c.text, 14));
    b->setCursor(Qt::PointingHandCursor);
    segments_->addButton(b, int(m.mode));
    seg->addWidget(b);
  }
  segments_->button(int(PreviewViewMode::split))->setChecked(true);
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(segmentsBox);
  col->addLayout(top);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(12);
  clean_ = new CleanPreview(true, this);
  cleanPane_ = clean_;
  QFrame* rawFrame = previewFrame(QStringLiteral("rawPane"), this);
  auto* copyRawButton =
      iconButton(IconKind::copyFine, l10n().inspectorCopyRawText(), QStringLiteral("copyRawText"), rawFrame);
  rawFrame->layout()->addWidget(paneHeader(IconKind::data, l10n().inspectorRawFile(), rawFrame, copyRawButton));
  raw_ = new RawPreview(rawFrame);
  rawFrame->layout()->addWidget(raw_);
  rawPane_ = rawFrame;
  panes->addWidget(cleanPane_, 1);
  panes->addWidget(rawPane_, 1);
  col->addLayout(panes, 1);

  // A click on the segment already chosen does nothing. A call to setMode from outside changes the
  // same things but emits no modeChanged.
  connect(segments_, &QButtonGroup::idClicked, this, [this](int id) {
    if (PreviewViewMode(id) == mode_) return;
    setMode(PreviewViewMode(id));
    Q_EMIT modeChanged(mode_);
  });
  connect(clean_, &CleanPreview::copyPart, this, &PreviewSideBySideView::copyPart);
  connect(copyRawButton, &QToolButton::clicked, this, &PreviewSideBySideView::copyRawAsked);
}

void PreviewSideBySideView::setTexts(const DocumentText& clean, const DocumentText& raw) {
  if (cleanText_ && clean == *cleanText_ && raw == rawText_) return;
  cleanText_ = clean;
  rawText_ = raw;
  clean_->setText(clean);
  raw_->setText(raw);
}

// The button is checked even when the mode is unchanged, so the group matches a call from outside;
// the clean preview returns to its first part only on a real change.
void PreviewSideBySideView::setMode(PreviewViewMode mode) {
  const bool changed = mode != mode_;
  mode_ = mode;
  segments_->button(int(mode))->setChecked(true);
  if (changed) clean_->restart();
  applyMode();
}

void PreviewSideBySideView::applyMode() {
  cleanPane_->setVisible(mode_ != PreviewViewMode::raw);
  rawPane_->setVisible(mode_ != PreviewViewMode::clean);
}

}  // namespace pellorin
