/*
 * Shows a finished sanitize result in one of two layouts held in a stack: a narrow, single
 * scrolling column (page 0) and a wide toolbar-plus-columns view (page 1), chosen by width against
 * kWideFrom. Each layout has its own set of cards, action buttons and preview view, all forwarding
 * the same SuccessBody signals, so either page can be shown without rebuilding anything. setInputs
 * stores the inputs and marks both layouts' cards and texts stale; refreshShown then brings only
 * the shown layout up to date. Its texts are filled in a later event-loop turn, after a paint, and
 * the hidden layout catches up when chooseLayout switches to it; release drops everything so no
 * deferred fill runs.
 */
#include "features/inspector/success_body.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/screens/inspector/findings_review.h"
#include "kit/views/themed_widgets.h"
#include "features/inspector/options_cards.h"
#include "features/inspector/token_metrics_card.h"
#include "features/inspector/unread_pages_notice.h"
#include "shared/text/freed_memory.h"
#include "kit/theme/app_colors.h"
#include "kit/views/plain_tool_tip.h"
#include "kit/views/privacy_chip.h"
#include "kit/l10n/app_localizations.h"
#include "kit/routes.h"

namespace pellorin {
namespace {

// Picks the toolbar glyph for the document's kind; no document gets the plain document glyph, and
// csv and xlsx share the table glyph.
IconKind kindGlyph(const std::optional<SourceDocument>& document) {
  if (!document) return IconKind::documentFine;
  switch (document->kind) {
    case SourceDocumentKind::text:
      return IconKind::documentFine;
    case SourceDocumentKind::pdf:
      return IconKind::pdf;
    case SourceDocumentKind::docx:
      return IconKind::article;
    case SourceDocumentKind::html:
      return IconKind::code;
    case SourceDocumentKind::epub:
      return IconKind::book;
    case SourceDocumentKind::csv:
    case SourceDocumentKind::xlsx:
      return IconKind::table;
    case SourceDocumentKind::image:
      return IconKind::image;
    case SourceDocumentKind::unknown:
      return IconKind::file;
  }
  // Reached only for a kind value outside the enumerators, which the switch does not cover.
  return IconKind::file;
}

// A column centred in the available width and at most `maxWidth` wide.
QWidget* centred(QWidget* content, int maxWidth, QWidget* parent) {
  // The two stretches have factor 0 while the content has 100, so the content takes all the width
  // up to `maxWidth` and only the rest is split evenly between the sides.
  auto* holder = new QWidget(parent);
  auto* h = new QHBoxLayout(holder);
  h->setContentsMargins(0, 0, 0, 0);
  h->addStretch();
  content->setMaximumWidth(maxWidth);
  // Expanding horizontally is what lets the content grow to `maxWidth`; the vertical policy is
  // kept as it was.
  content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
  h->addWidget(content, 100);
  h->addStretch();
  return holder;
}

// A vertical-only scroller: the content is resized to the viewport's width, so it wraps or shrinks
// to that width instead of scrolling sideways.
QScrollArea* scroller(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(content);
  return area;
}

}  // namespace

// Both layouts are built once, up front, into the stack; indices 0 and 1 must stay narrow and
// wide, because chooseLayout and focusMainAction select by index and by current page.
SuccessBody::SuccessBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("successBody"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  layouts_ = new QStackedWidget(this);
  layouts_->addWidget(buildNarrow());
  layouts_->addWidget(buildWide());
  // Only the shown layout may set how narrow the view can be.
  for (int i = 0; i < layouts_->count(); ++i) layouts_->widget(i)->setMinimumWidth(320);
  col->addWidget(layouts_);
  // No inputs exist yet, so this only picks the page; refreshShown returns at once.
  chooseLayout(width());
}

// Called once per layout, so each layout owns separate card widgets. `review` and `restore` stay
// null here and are set by the build functions, which also place them; applyCards needs all six
// set.
SuccessBody::Cards SuccessBody::makeCards(QWidget* parent) {
  Cards c{};
  c.metrics = new TokenMetricsCard(parent);
  c.profile = new ProfileSelector(parent);
  c.toggles = new TogglesCard(parent);
  // Starts on charCount; applyCards later sets the tokenizer from the config.
  c.tokenizer = new ModelSelectorDropdown(TokenizerType::charCount, parent);
  connect(c.tokenizer, &ModelSelectorDropdown::changed, this, &SuccessBody::tokenizerChanged);
  connect(c.profile, &ProfileSelector::profileSelected, this, &SuccessBody::profileSelected);
  connect(c.toggles, &TogglesCard::optionsChanged, this, &SuccessBody::optionsChanged);
  connect(c.toggles, &TogglesCard::openRoute, this, &SuccessBody::openRoute);
  return c;
}

// Built once for each layout, so each page has its own copy button named "copySanitizedMarkdown",
// the one focusMainAction looks up in the shown page.
QWidget* SuccessBody::actionsBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("resultActionsBar"));
  auto* col = new QVBoxLayout(bar);
  col->setContentsMargins(0, 4, 0, 0);
  col->setSpacing(10);
  const AppColors& c = appColors(parent);
  auto* copy = variantButton(l10n().copySanitizedMarkdown(), "filled",
                             QStringLiteral("copySanitizedMarkdown"), bar);
  copy->setIcon(appIcon(IconKind::copyFine, c.background, 20));
  copy->setStyleSheet(QStringLiteral("min-height: 44px; max-height: 44px;"));
  connect(copy, &QPushButton::clicked, this, &SuccessBody::copyMarkdown);
  col->addWidget(copy);
  // `signal` is a SuccessBody signal: each button's click re-emits it directly (signal-to-signal),
  // so both layouts feed the same outward signals.
  auto outlined = [&](const QString& text, const char* name, auto signal) {
    auto* b = variantButton(text, "outlined", QString::fromLatin1(name), bar);
    b->setStyleSheet(QStringLiteral("min-height: 36px; padding: 0 12px; font-size: 13px;"));
    connect(b, &QPushButton::clicked, this, signal);
    return b;
  };
  auto textButton = [&](const QString& text, const char* name, auto signal) {
    auto* b = variantButton(text, "text", QString::fromLatin1(name), bar);
    connect(b, &QPushButton::clicked, this, signal);
    return b;
  };
  col->addWidget(wrapRow({outlined(l10n().inspectorSaveMarkdown(), "saveMarkdown", &SuccessBody::save),
                          outlined(l10n().inspectorShare(), "shareMarkdown", &SuccessBody::share),
                          outlined(l10n().inspectorAuditReport(), "auditReport", &SuccessBody::auditReport),
                          outlined(l10n().inspectorNotebooklmExport(), "notebookExport", &SuccessBody::notebookExport),
                          textButton(l10n().inspectorOpenChatGpt(), "openInChatGpt", &SuccessBody::openChatGpt),
                          textButton(l10n().inspectorOpenClaude(), "openInClaude", &SuccessBody::openClaude)},
                         8, bar));
  return bar;
}

// The narrow layout: a single column in which the whole page, previews included, scrolls
// vertically inside a column at most 720 wide.
QWidget* SuccessBody::buildNarrow() {
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("narrowLayout"));
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(20, 16, 20, 24);
  col->setSpacing(12);
  const AppColors& c = appColors(this);

  auto* top = new QHBoxLayout;
  auto* back = variantButton(l10n().inspectorBack(), "text", QStringLiteral("backToStart"), content);
  back->setIcon(appIcon(IconKind::home, c.accent, 18));
  auto* another =
      variantButton(l10n().inspectorOpenAnotherFile(), "text", QStringLiteral("openAnotherFile"), content);
  another->setIcon(appIcon(IconKind::folder, c.accent, 18));
  connect(back, &QPushButton::clicked, this, &SuccessBody::back);
  connect(another, &QPushButton::clicked, this, &SuccessBody::openAnotherFile);
  top->addWidget(back);
  top->addWidget(another);
  top->addStretch();
  col->addLayout(top);

  // The copy assignment keeps the widget pointers; the cards are parented to `content` and placed
  // in the column below.
  narrow_ = makeCards(content);
  auto* pickerRow = new QHBoxLayout;
  pickerRow->addStretch();
  pickerRow->addWidget(narrow_.tokenizer);
  col->addLayout(pickerRow);
  narrowUnread_ = new UnreadPagesNotice(content);
  col->addWidget(narrowUnread_);
  // The sanitized text and its copy action first, the cards below them.
  tabView_ = new PreviewTabView(content);
  // A part is copied only when the shown texts are current, so a request made before a pending
  // fill has run does not copy text from a previous result.
  connect(tabView_, &PreviewTabView::copyPart, this, [this](const QString& body, int index, int total) {
    if (!shownTextsStale()) Q_EMIT copyPart(body, index, total);
  });
  col->addWidget(tabView_);
  col->addWidget(actionsBar(content));

  narrow_.review = variantButton({}, "outlined", QStringLiteral("reviewFindings"), content);
  narrow_.review->setIcon(appIcon(IconKind::checklist, c.text, 18));
  narrow_.restore =
      variantButton(l10n().inspectorRestoreValues(), "outlined", QStringLiteral("restoreValues"), content);
  narrow_.restore->setIcon(appIcon(IconKind::search, c.text, 18));
  // Unlike the wide layout, these two buttons are not hidden as a row when there are no findings;
  // applyCards sets each one's visibility.
  for (QPushButton* b : {narrow_.review, narrow_.restore})
    b->setStyleSheet(QStringLiteral("min-height: 36px; padding: 0 12px; font-size: 13px;"));
  connect(narrow_.review, &QPushButton::clicked, this, &SuccessBody::reviewFindings);
  connect(narrow_.restore, &QPushButton::clicked, this, &SuccessBody::restoreValues);
  col->addWidget(wrapRow({narrow_.review, narrow_.restore}, 8, content));
  col->addWidget(narrow_.metrics);
  col->addWidget(narrow_.profile);
  col->addWidget(narrow_.toggles);
  col->addStretch();

  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("narrowPage"));
  auto* pageCol = new QVBoxLayout(page);
  pageCol->setContentsMargins(0, 0, 0, 0);
  // The holder starts without a parent; setWidget on the scroll area takes it over.
  pageCol->addWidget(scroller(centred(content, 720, nullptr), page));
  return page;
}

// The wide layout: a toolbar over the whole width, then a fixed 350-wide scrolling left column
// beside side-by-side previews that take the rest, all centred in at most 1200.
QWidget* SuccessBody::buildWide() {
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("wideLayout"));
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(20, 12, 20, 16);
  col->setSpacing(12);
  const AppColors& c = appColors(this);
  wideCards_ = makeCards(content);

  // The document toolbar.
  auto* toolbar = new QFrame(content);
  toolbar->setObjectName(QStringLiteral("documentToolbar"));
  auto* tb = new QHBoxLayout(toolbar);
  tb->setContentsMargins(0, 0, 0, 0);
  tb->setSpacing(10);
  auto* back = iconButton(IconKind::arrowBackFine, l10n().inspectorBack(), QStringLiteral("toolbarBack"), toolbar);
  connect(back, &QToolButton::clicked, this, &SuccessBody::back);
  tb->addWidget(back);
  docIcon_ = new QLabel(toolbar);
  docIcon_->setObjectName(QStringLiteral("documentKindIcon"));
  docIcon_->setFixedSize(36, 36);
  docIcon_->setAlignment(Qt::AlignCenter);
  docIcon_->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                              .arg(cssColor(AppColors::withOpacity(c.accent, 0.12))));
  tb->addWidget(docIcon_);
  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  docName_ = styledLabel({}, "titleMedium", toolbar);
  docName_->setObjectName(QStringLiteral("documentName"));
  docName_->setMinimumWidth(80);
  // Ignored lets the label shrink below its text's width, so a long name never widens the toolbar;
  // the 80 minimum matches the floor used when eliding.
  docName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Cut to the width the toolbar gives it, known only once the toolbar's
  // layout has placed it (after this view's own resize).
  docName_->installEventFilter(this);
  docLine_ = styledLabel({}, "bodySmall", toolbar);
  docLine_->setObjectName(QStringLiteral("documentLine"));
  names->addWidget(docName_);
  names->addWidget(docLine_);
  tb->addLayout(names, 1);
  tb->addWidget(new PrivacyChip(IconKind::shieldCheckFine, l10n().inspectorChipRamOnly(), toolbar));
  tb->addSpacing(8);
  tb->addWidget(wideCards_.tokenizer);
  auto* another =
      iconButton(IconKind::folder, l10n().inspectorOpenAnotherFile(), QStringLiteral("toolbarOpenAnother"), toolbar);
  connect(another, &QToolButton::clicked, this, &SuccessBody::openAnotherFile);
  tb->addWidget(another);
  auto* exportButton =
      iconButton(IconKind::exportShare, l10n().inspectorExportShare(), QStringLiteral("exportMenuButton"), toolbar);
  exportButton->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(exportButton);
  menu->setObjectName(QStringLiteral("exportMenu"));
  auto item = [&](const QString& text, const char* value, auto signal) {
    QAction* a = menu->addAction(text);
    // Each action is named "export_" plus its value and carries that value as its data, e.g.
    // "export_audit" with data "audit".
    a->setObjectName(QStringLiteral("export_") + QString::fromLatin1(value));
    a->setData(QString::fromLatin1(value));
    connect(a, &QAction::triggered, this, signal);
  };
  item(l10n().inspectorSaveMarkdown(), "save", &SuccessBody::save);
  item(l10n().inspectorShare(), "share", &SuccessBody::share);
  item(l10n().inspectorNotebooklmExport(), "notebooklm", &SuccessBody::notebookExport);
  item(l10n().inspectorAuditReport(), "audit", &SuccessBody::auditReport);
  menu->addSeparator();
  item(l10n().inspectorOpenChatGpt(), "chatgpt", &SuccessBody::openChatGpt);
  item(l10n().inspectorOpenClaude(), "claude", &SuccessBody::openClaude);
  exportButton->setMenu(menu);
  tb->addWidget(exportButton);
  // The screen folds its app bar away above this toolbar (it would hold
  // only this button): the settings are reached from here instead.
  auto* settings =
      iconButton(IconKind::settingsFine, l10n().inspectorSettings(), QStringLiteral("toolbarSettings"), toolbar);
  connect(settings, &QToolButton::clicked, this, [this] { Q_EMIT openRoute(QString(routes::kSettings)); });
  tb->addWidget(settings);
  col->addWidget(toolbar);
  // What the result leaves out is said above all of it.
  wideUnread_ = new UnreadPagesNotice(content);
  col->addWidget(wideUnread_);

  // The left column and the previews.
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("wideLeftColumn"));
  auto* leftCol = new QVBoxLayout(left);
  leftCol->setContentsMargins(0, 0, 6, 0);
  leftCol->setSpacing(12);
  // What the user came for first: the copy action and the other ways out
  // stay in view at the default window size; the cards follow.
  leftCol->addWidget(actionsBar(left));

  // The findings card, with its count badge and the review/restore row, exists only in the wide
  // layout.
  QFrame* findings = card(QStringLiteral("findingsCard"), 16, left);
  auto* fcol = static_cast<QVBoxLayout*>(findings->layout());
  auto* fhead = new QHBoxLayout;
  fhead->addWidget(styledLabel(l10n().inspectorRedactionSummary(), "titleMedium", findings));
  fhead->addStretch();
  entityBadge_ = styledLabel({}, "", findings);
  entityBadge_->setObjectName(QStringLiteral("entityCountBadge"));
  fhead->addWidget(entityBadge_);
  fcol->addLayout(fhead);
  wideCards_.review = variantButton({}, "outlined", QStringLiteral("reviewFindings"), findings);
  wideCards_.review->setIcon(appIcon(IconKind::checklist, c.text, 18));
  wideCards_.restore =
      variantButton(l10n().inspectorRestoreValues(), "outlined", QStringLiteral("restoreValues"), findings);
  wideCards_.restore->setIcon(appIcon(IconKind::search, c.text, 18));
  for (QPushButton* b : {wideCards_.review, wideCards_.restore})
    b->setStyleSheet(QStringLiteral("min-height: 36px; padding: 0 12px; font-size: 13px;"));
  connect(wideCards_.review, &QPushButton::clicked, this, &SuccessBody::reviewFindings);
  connect(wideCards_.restore, &QPushButton::clicked, this, &SuccessBody::restoreValues);
  // Kept so setInputs can hide the whole row when there is nothing to review or restore.
  findingsButtons_ = wrapRow({wideCards_.review, wideCards_.restore}, 8, findings);
  fcol->addWidget(findingsButtons_);
  leftCol->addWidget(findings);
  leftCol->addWidget(wideCards_.metrics);
  leftCol->addWidget(wideCards_.profile);
  leftCol->addWidget(wideCards_.toggles);
  leftCol->addStretch();
  auto* leftScroll = scroller(left, content);
  leftScroll->setFixedWidth(350);
  row->addWidget(leftScroll);

  sideBySide_ = new PreviewSideBySideView(content);
  // The chosen preview mode is remembered so setInputs can put it back on the next result;
  // resetMode returns it to split.
  connect(sideBySide_, &PreviewSideBySideView::modeChanged, this, [this](PreviewViewMode m) { mode_ = m; });
  connect(sideBySide_, &PreviewSideBySideView::copyPart, this, [this](const QString& body, int index, int total) {
    if (!shownTextsStale()) Q_EMIT copyPart(body, index, total);
  });
  // Emits the raw text held for the current result, which is empty after release.
  connect(sideBySide_, &PreviewSideBySideView::copyRawAsked, this, [this] { Q_EMIT copyRaw(raw_); });
  row->addWidget(sideBySide_, 1);
  col->addLayout(row, 1);

  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("widePage"));
  auto* pageCol = new QVBoxLayout(page);
  pageCol->setContentsMargins(0, 0, 0, 0);
  pageCol->addWidget(centred(content, 1200, page));
  return page;
}

// Reads in.state.success(), so it must be called only with a state that holds a success.
void SuccessBody::setInputs(const SuccessInputs& in) {
  const InspectorSuccess& s = in.state.success();
  const SanitizeSuccess& r = s.result;
  const AppColors& c = appColors(this);
  // Only the shown layout is brought up to date now: a result arrives in
  // one step of the event loop, and a long document's texts cost a
  // noticeable time to lay out. The other layout, cards and texts, catches
  // up when it is shown.
  inputs_ = in;
  // The texts are kept here until fillTexts hands them to the shown layout's preview view.
  clean_ = r.markdown;
  raw_ = in.rawText;
  narrowStale_ = wideStale_ = true;
  narrowTextsStale_ = wideTextsStale_ = true;
  // A body shown for this result has not had its resize event yet: the
  // layout is chosen by the width it will have, so the texts are laid out
  // once, in the layout that shows them.
  chooseLayout(width());
  // Reapplies the remembered mode to the view for the new result.
  sideBySide_->setMode(mode_);

  // The toolbar's name, icon and line, and further down the badge and unread notices, are cheap
  // and set for both layouts now; only the cards and the preview texts wait.
  docIcon_->setPixmap(appIconPixmap(kindGlyph(in.document), c.accent, 20));
  const QString name = in.document ? in.document->name : l10n().appTitle();
  // Elides to the label's current width, but at least 80; the event filter re-elides from
  // "fullText" once the toolbar has placed the label.
  docName_->setText(docName_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(80, docName_->width())));
  setPlainToolTip(docName_, name);
  docName_->setProperty("fullText", name);
  const int percent = r.reductionPercent();
  docLine_->setText(l10n().inspectorResultLine(r.executionMs, percent));

  const qsizetype count = r.findings.size();
  entityBadge_->setText(entityCountLabel(count));
  // The badge is coloured with the accent when there are findings and muted at zero, its
  // background being that tone at 15% opacity.
  const QColor tone = count > 0 ? c.accent : c.muted;
  entityBadge_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 2px 9px;"
                                             " font-size: 11px; font-weight: 700;")
                                  .arg(cssColor(AppColors::withOpacity(tone, 0.15)), cssColor(tone)));
  // Shown only when there is at least one finding and at least one of review or restore is
  // allowed; e.g. 3 findings with neither allowed hides the row.
  findingsButtons_->setVisible(count > 0 && (in.canReview || in.canRestore));
  narrowUnread_->setNotice(s.unreadPages);
  wideUnread_->setNotice(s.unreadPages);
}

void SuccessBody::resetMode() {
  mode_ = PreviewViewMode::split;
  sideBySide_->setMode(mode_);
}

// Drops the result so nothing stale is shown or filled later. inputs_ is cleared every time, so a
// fill already queued finds no inputs and does nothing.
void SuccessBody::release() {
  inputs_.reset();
  // When both texts are already empty, the views hold nothing either, so a repeated release skips
  // clearing them.
  if (clean_.isEmpty() && raw_.isEmpty()) return;
  clean_ = DocumentText();
  raw_ = DocumentText();
  if (sideBySide_) sideBySide_->setTexts({}, {});
  if (tabView_) tabView_->setTexts({}, {});
  // Nothing is stale after release: a later layout switch must not refill the views with empty
  // texts.
  narrowStale_ = wideStale_ = false;
  narrowTextsStale_ = wideTextsStale_ = false;
  // Cancels a fill waiting for the next paint.
  fillOnPaint_ = false;
}

// findChild searches the shown page's descendants, so focus goes to the copy button of the layout
// in view and never to the hidden one.
void SuccessBody::focusMainAction() {
  QWidget* shown = layouts_->currentWidget();
  if (auto* copy = shown->findChild<QPushButton*>(QStringLiteral("copySanitizedMarkdown")); copy != nullptr) {
    copy->setFocus(Qt::OtherFocusReason);
  }
}

void SuccessBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Runs on every resize; refreshShown does no work unless the shown layout is stale.
  chooseLayout(event->size().width());
}

// Re-elides the document name from its stored full text whenever the label's width changes; the
// event is still passed on.
bool SuccessBody::eventFilter(QObject* watched, QEvent* event) {
  if (watched == docName_ && event->type() == QEvent::Resize) {
    const QString full = docName_->property("fullText").toString();
    docName_->setText(docName_->fontMetrics().elidedText(full, Qt::ElideRight, std::max(80, docName_->width())));
  }
  return QWidget::eventFilter(watched, event);
}

void SuccessBody::chooseLayout(int width) {
  // A width of exactly kWideFrom counts as wide.
  const bool wide = width >= kWideFrom;
  const bool changed = wide != wide_;
  wide_ = wide;
  // Set on every call, even when the side is unchanged, so refreshShown below always looks at the
  // page in view.
  layouts_->setCurrentIndex(wide_ ? 1 : 0);
  refreshShown();
  // layoutChanged is emitted only when the side flips, not on every resize.
  if (changed) Q_EMIT layoutChanged(wide_);
}

// Dereferences inputs_, so callers must check that it is set, as refreshShown does.
void SuccessBody::applyCards(Cards& cards) {
  const SuccessInputs& in = *inputs_;
  const InspectorSuccess& s = in.state.success();
  cards.metrics->setResult(s.result, s.usedStub);
  cards.profile->setConfig(in.config, in.deepScanAvailable);
  cards.toggles->setConfig(in.config, in.deepScanAvailable);
  cards.tokenizer->setCurrent(in.config.tokenizer);
  cards.review->setText(findingsReviewEntry(s.result.findings.size()));
  cards.review->setVisible(in.canReview);
  cards.restore->setVisible(in.canRestore);
}

void SuccessBody::refreshShown() {
  if (!inputs_) return;
  // A reference to the shown layout's flag, so clearing it below marks only that layout as
  // current.
  bool& cardsStale = wide_ ? wideStale_ : narrowStale_;
  if (cardsStale) {
    applyCards(wide_ ? wideCards_ : narrow_);
    cardsStale = false;
  }
  // Texts are not set here: they are scheduled for after a paint, so the page with its cards is
  // drawn first.
  if (shownTextsStale()) fillTextsAfterPaint();
}

void SuccessBody::fillTextsAfterPaint() {
  // The page is usually still hidden here, about to be shown in the
  // window; only a window that is not shown at all paints nothing.
  if (!window()->isVisible()) return fillTexts();
  fillOnPaint_ = true;
  // update() schedules a paint; paintEvent then queues the fill.
  update();
}

void SuccessBody::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!fillOnPaint_) return;
  // Cleared before queuing, so several paints before the fill runs still queue it only once.
  fillOnPaint_ = false;
  // Queued from the paint, the fill runs in a later turn of the event loop,
  // after this frame has been flushed.
  QMetaObject::invokeMethod(this, &SuccessBody::fillTexts, Qt::QueuedConnection);
}

// Fills only the shown layout, judged when this runs rather than when it was queued; the other
// layout's texts stay stale until it is shown.
void SuccessBody::fillTexts() {
  // The result may have been released after the fill was queued.
  if (!inputs_) return;
  if (wide_ && wideTextsStale_) {
    sideBySide_->setTexts(clean_, raw_);
    wideTextsStale_ = false;
  } else if (!wide_ && narrowTextsStale_) {
    tabView_->setTexts(clean_, raw_);
    narrowTextsStale_ = false;
  }
}

}  // namespace pellorin
