/*
 * Builds and drives the batch page: a top bar, a stacked body that switches between an idle panel
 * and a working view (file list beside an overview card), and a drop target around it that passes
 * dropped paths to the BatchNotifier. The constructor builds every widget once and connects the
 * notifier's changed signal to sync(), which reads the current BatchState and sets visibility,
 * counts, buttons and one row per item. Rows live in itemRows_ keyed by item id: sync builds
 * missing rows, deletes rows whose item left and re-appends the rows only when the layout order no
 * longer matches the items. Theme colours are applied by restyle() whenever the window's theme
 * differs from styledWith_, checked on show, on palette change and on each sync. Leaving goes
 * through close(), which pops the page before passing any combined document to onDocument_.
 */
#include "features/batch/batch_screen.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/providers/provider_scope.h"
#include "core/screens/batch/batch_notifier.h"
#include "kit/views/themed_widgets.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/routes.h"
#include "kit/views/app_icons.h"
#include "kit/views/desktop_drop_target.h"
#include "kit/views/plain_tool_tip.h"
#include "kit/views/snack_bar.h"
#include "kit/views/spinner.h"

namespace pellorin {
namespace {

// Picks a row's icon for a document kind; csv and xlsx share the table glyph, and the return after
// the switch covers a value outside the listed enumerators.
IconKind kindGlyph(SourceDocumentKind kind) {
  switch (kind) {
    case SourceDocumentKind::text: return IconKind::documentFine;
    case SourceDocumentKind::pdf: return IconKind::pdf;
    case SourceDocumentKind::docx: return IconKind::article;
    case SourceDocumentKind::html: return IconKind::code;
    case SourceDocumentKind::epub: return IconKind::book;
    case SourceDocumentKind::csv:
    case SourceDocumentKind::xlsx: return IconKind::table;
    case SourceDocumentKind::image: return IconKind::image;
    case SourceDocumentKind::unknown: return IconKind::file;
  }
  return IconKind::file;
}

// The same 16x16 spinner serves the file list header and each row's status line.
Spinner* smallSpinner(QWidget* parent) {
  auto* s = new Spinner(parent);
  s->setFixedSize(16, 16);
  return s;
}

// A label moved to another text style: the theme's rules go by that
// property and are only looked up again on a new polish.
void setTextStyle(QLabel* label, const char* textStyle, const QString& css) {
  const QString style = QString::fromLatin1(textStyle);
  // Returns early when both the property and the sheet already match, so the calls from every sync
  // do not force a re-polish of an unchanged label.
  if (label->property("textStyle").toString() == style && label->styleSheet() == css) return;
  label->setProperty("textStyle", style);
  label->setStyleSheet(css);
  label->style()->unpolish(label);
  label->style()->polish(label);
}

// Builds the inline sheet for status text: semiBold true gives "color: <colour>; font-weight:
// 600;", false gives only the colour part.
QString colorCss(const QColor& color, bool semiBold) {
  return QStringLiteral("color: %1;%2").arg(cssColor(color), semiBold ? QStringLiteral(" font-weight: 600;") : QString());
}

}  // namespace

// batch_ is a reference to the scope's batchProvider, so the scope has to outlive the page;
// onDocument is moved in and only called from close().
BatchScreen::BatchScreen(ProviderScope& scope, OnDocument onDocument, QWidget* parent)
    : QWidget(parent), batch_(scope.read(batchProvider)), onDocument_(std::move(onDocument)) {
  setObjectName(QStringLiteral("batchScreen"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("batchAppBar"));
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(12, 8, 12, 8);
  h->setSpacing(8);
  QToolButton* back = iconButton(IconKind::arrowBackFine, l10n().batchBack(), QStringLiteral("batchBack"), bar);
  // Back closes with no document, so onDocument_ is not called and the batch keeps its items.
  connect(back, &QToolButton::clicked, this, [this] { close(std::nullopt); });
  h->addWidget(back);
  h->addWidget(styledLabel(l10n().batchTitle(), "appBarTitle", bar), 1);
  clear_ = iconButton(IconKind::compress, l10n().batchClear(), QStringLiteral("batchClear"), bar);
  // Clear only resets the notifier; the page follows through the changed signal and sync, which
  // hides this button again while there are no files.
  connect(clear_, &QToolButton::clicked, this, [this] { batch_.reset(); });
  h->addWidget(clear_);
  col->addWidget(bar);

  // bodies_ holds the idle panel and the working view; sync picks one by whether the batch has
  // files.
  bodies_ = new QStackedWidget;
  idle_ = buildIdlePanel();
  bodies_->addWidget(idle_);
  working_ = new QWidget;
  working_->setObjectName(QStringLiteral("batchWorking"));
  auto* row = new QHBoxLayout(working_);
  row->setContentsMargins(24, 16, 24, 24);
  row->setSpacing(20);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(buildFileList());
  row->addLayout(listColumn, 1);
  auto* overview = new QWidget(working_);
  overview->setObjectName(QStringLiteral("batchOverviewSlot"));
  // The overview column has a fixed width of 320 and is aligned to the top, so it keeps its own
  // height while the file list takes the remaining width and height.
  overview->setFixedWidth(320);
  auto* slot = new QVBoxLayout(overview);
  slot->setContentsMargins(0, 0, 0, 0);
  slot->addWidget(buildOverview());
  row->addWidget(overview, 0, Qt::AlignTop);
  bodies_->addWidget(working_);

  // Files dropped anywhere on the page join the batch, also during extraction.
  // Centred at most 1200 wide, filling the height: the list grows with the
  // window (an aligned child would keep its preferred size).
  auto* centre = new QWidget;
  auto* centring = new QHBoxLayout(centre);
  centring->setContentsMargins(0, 0, 0, 0);
  bodies_->setMaximumWidth(1200);
  centring->addStretch(0);
  centring->addWidget(bodies_, 1);
  centring->addStretch(0);
  // The result of addDroppedPaths is discarded; the page shows the outcome only through sync on
  // the notifier's changed signal.
  auto* drop = new DesktopDropTarget(centre, [this](const QStringList& paths) {
    (void)batch_.addDroppedPaths(paths);
  });
  drop->setObjectName(QStringLiteral("batchDropTarget"));
  col->addWidget(drop, 1);

  // Connected before the first sync; styledWith_ starts null, so that first sync also runs
  // restyle.
  connect(&batch_, &Listenable::changed, this, &BatchScreen::sync);
  sync();
}

QWidget* BatchScreen::buildIdlePanel() {
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("batchIdle"));
  auto* v = new QVBoxLayout(outer);
  v->setContentsMargins(24, 48, 24, 24);
  // The cast relies on card() giving the frame a QVBoxLayout; any other layout would leave col
  // null.
  QFrame* panel = card(QStringLiteral("batchIdlePanel"), 32, outer);
  panel->setMaximumWidth(680);
  const AppColors& c = appColors(this);
  auto* col = qobject_cast<QVBoxLayout*>(panel->layout());
  col->setSpacing(14);
  auto* badge = new QLabel(panel);
  badge->setObjectName(QStringLiteral("batchBadge"));
  badge->setFixedSize(72, 72);
  badge->setAlignment(Qt::AlignCenter);
  followTheme(badge, IconKind::checklist, IconTone::accent, 36);
  // A radius of 36 is half the 72px fixed size, so the badge is a circle filled with the accent
  // colour at 14% opacity.
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 36px;").arg(cssColor(AppColors::withOpacity(c.accent, 0.14))));
  col->addWidget(badge, 0, Qt::AlignHCenter);
  QLabel* title = styledLabel(l10n().batchTitle(), "headlineSmall", panel);
  title->setAlignment(Qt::AlignCenter);
  col->addWidget(title);
  QLabel* text = styledLabel(l10n().batchIdleText(), "muted", panel);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  col->addWidget(text);
  QPushButton* add = variantButton(l10n().batchAddFiles(), "filled", QStringLiteral("batchAddFiles"), panel);
  add->setIcon(appIcon(IconKind::folder, c.background, 18));
  auto* addRow = new QHBoxLayout;
  addRow->addStretch();
  addRow->addWidget(add);
  // A label only: the menu shell owns the key binding.
  QLabel* keyCap = styledLabel(l10n().batchAddFilesKeyCap(), "caption", panel);
  keyCap->setObjectName(QStringLiteral("batchKeyCap"));
  keyCap->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 4px; padding: 1px 5px;").arg(cssColor(c.cardBorder())));
  addRow->addWidget(keyCap);
  addRow->addStretch();
  col->addLayout(addRow);
  connect(add, &QPushButton::clicked, this, &BatchScreen::handleChooseFiles);
  // Between stretches rather than aligned: an aligned card keeps its
  // preferred width, and the wrapped text then gets the height of another.
  auto* centring = new QHBoxLayout;
  centring->addStretch(0);
  centring->addWidget(panel, 1);
  centring->addStretch(0);
  v->addLayout(centring);
  v->addStretch();
  return outer;
}

QWidget* BatchScreen::buildFileList() {
  // The card has no padding here, so the header, its divider and the rows reach the card's edges.
  QFrame* frame = card(QStringLiteral("batchFileList"), 0);
  auto* col = qobject_cast<QVBoxLayout*>(frame->layout());
  col->setSpacing(0);

  auto* header = new QWidget(frame);
  auto* hh = new QHBoxLayout(header);
  hh->setContentsMargins(16, 12, 16, 12);
  selectedCount_ = styledLabel(QString(), "titleMedium", header);
  selectedCount_->setObjectName(QStringLiteral("batchSelectedCount"));
  hh->addWidget(selectedCount_, 1);
  // The header spinner and the busy text are shown by sync only while the batch is processing.
  headerSpinner_ = smallSpinner(header);
  hh->addWidget(headerSpinner_);
  headerBusy_ = styledLabel(l10n().batchPreparingDocument(), "bodySmall", header);
  headerBusy_->setObjectName(QStringLiteral("batchHeaderBusy"));
  hh->addWidget(headerBusy_);
  col->addWidget(header);
  headerDivider_ = new QFrame(frame);
  headerDivider_->setFixedHeight(1);
  col->addWidget(headerDivider_);

  auto* scroll = new QScrollArea(frame);
  // widgetResizable makes rowsHost_ follow the viewport width; the stretch after rows_ keeps a
  // short list at the top.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  rowsHost_ = new QWidget;
  rowsHost_->setObjectName(QStringLiteral("batchRows"));
  auto* rv = new QVBoxLayout(rowsHost_);
  rv->setContentsMargins(0, 0, 0, 0);
  rv->setSpacing(0);
  // rows_ holds one divider and one row per item, in that order: item i has its divider at 2i and
  // its row at 2i+1, which sync relies on when checking the order.
  rows_ = new QVBoxLayout;
  rows_->setSpacing(0);
  rv->addLayout(rows_);
  rv->addStretch();
  scroll->setWidget(rowsHost_);
  col->addWidget(scroll, 1);
  return frame;
}

// The widgets are parented to rowsHost_ but not put into rows_; sync places them, and restyleRow
// gives them their colours.
BatchScreen::ItemRow BatchScreen::buildRow(std::uint64_t id) {
  ItemRow built{};
  built.divider = new QFrame(rowsHost_);
  built.divider->setFixedHeight(1);
  built.row = new QWidget(rowsHost_);
  auto* h = new QHBoxLayout(built.row);
  h->setContentsMargins(16, 10, 8, 10);
  h->setSpacing(12);
  built.kind = new QLabel(built.row);
  built.kind->setFixedSize(24, 24);
  h->addWidget(built.kind, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  built.name = styledLabel(QString(), "", built.row);
  built.name->setObjectName(QStringLiteral("batchRowName"));
  texts->addWidget(built.name);
  auto* line = new QWidget(built.row);
  auto* status = new QHBoxLayout(line);
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(6);
  built.spinner = smallSpinner(line);
  status->addWidget(built.spinner);
  built.check = new QLabel(line);
  built.check->setFixedSize(14, 14);
  status->addWidget(built.check);
  built.status = styledLabel(QString(), "bodySmall", line);
  built.status->setObjectName(QStringLiteral("batchStatusText"));
  status->addWidget(built.status, 1);
  texts->addWidget(line);
  h->addLayout(texts, 1);
  // The glyph given here is replaced by restyleRow, which sync runs right after building a row.
  built.remove = iconButton(IconKind::error, l10n().batchRemoveFile(), QString(), built.row);
  // By id, not position: the rows above may have gone since this one was made.
  connect(built.remove, &QToolButton::clicked, this, [this, id] {
    // Looks the item up by id at click time; if no item has that id any more, the click does
    // nothing.
    const QList<BatchItem>& items = batch_.value().items;
    for (int i = 0; i < items.size(); ++i) {
      if (items.at(i).id == id) return batch_.removeFile(i);
    }
  });
  h->addWidget(built.remove, 0, Qt::AlignTop);
  return built;
}

// Fills a row from its item; index is the item's current position, so the object names are
// renumbered each sync, e.g. the third item is batchRow2 and batchRemove2 until an item above it
// leaves.
void BatchScreen::syncRow(const ItemRow& row, const BatchItem& item, int index) {
  const AppColors& c = appColors(this);
  row.divider->setVisible(index > 0);
  row.row->setObjectName(QStringLiteral("batchRow%1").arg(index));
  row.remove->setObjectName(QStringLiteral("batchRemove%1").arg(index));
  row.kind->setPixmap(appIconPixmap(kindGlyph(item.document.kind), c.accent, 24));
  // The shown name is elided to 520 px; the tooltip keeps the full name.
  row.name->setText(row.name->fontMetrics().elidedText(item.document.name, Qt::ElideRight, 520));
  setPlainToolTip(row.name, item.document.name);

  // The spinner shows for extracting and runningOcr, the check only for ready, and only a failed
  // status wraps its text.
  const bool working = item.status == BatchItemStatus::extracting || item.status == BatchItemStatus::runningOcr;
  row.spinner->setVisible(working);
  row.check->setVisible(item.status == BatchItemStatus::ready);
  row.status->setWordWrap(item.status == BatchItemStatus::failed);
  switch (item.status) {
    case BatchItemStatus::queued:
      setTextStyle(row.status, "muted", QString());
      row.status->setText(l10n().batchQueued());
      break;
    case BatchItemStatus::extracting:
      setTextStyle(row.status, "bodySmall", colorCss(c.accent, false));
      // A status message from the notifier replaces the default text whenever it is set.
      row.status->setText(item.statusMessage.value_or(l10n().batchPreparingDocument()));
      break;
    case BatchItemStatus::runningOcr:
      setTextStyle(row.status, "bodySmall", colorCss(c.accent, true));
      row.status->setText(item.statusMessage.value_or(l10n().batchRunningOcr()));
      break;
    case BatchItemStatus::ready:
      setTextStyle(row.status, "bodySmall", QString());
      // The ready text carries the kind's name in upper case.
      row.status->setText(l10n().batchItemReady(name(item.document.kind).toUpper()));
      break;
    case BatchItemStatus::failed:
      setTextStyle(row.status, "bodySmall", colorCss(c.warning, false));
      row.status->setText(item.errorMessage.value_or(l10n().batchFailed()));
      break;
  }
}

QWidget* BatchScreen::buildOverview() {
  QFrame* panel = card(QStringLiteral("batchOverview"), 20);
  auto* col = qobject_cast<QVBoxLayout*>(panel->layout());
  col->setSpacing(12);
  col->addWidget(styledLabel(l10n().batchOverview(), "titleMedium", panel));
  // The lambda captures panel and col by reference and is only called within this function, while
  // both are still in scope.
  auto figure = [&](const QString& label, const QString& objectName) {
    auto* h = new QHBoxLayout;
    h->addWidget(styledLabel(label, "muted", panel), 1);
    QLabel* v = styledLabel(QString(), "titleMedium", panel);
    v->setObjectName(objectName);
    h->addWidget(v);
    col->addLayout(h);
    return v;
  };
  totalFiles_ = figure(l10n().batchTotalFiles(), QStringLiteral("batchTotalFiles"));
  readyCount_ = figure(l10n().batchReadyForInspection(), QStringLiteral("batchReadyCount"));
  sanitize_ = variantButton(l10n().batchSanitizeInInspector(), "filled", QStringLiteral("batchSanitize"), panel);
  connect(sanitize_, &QPushButton::clicked, this, &BatchScreen::handleSanitizeInInspector);
  col->addWidget(sanitize_);
  addMore_ = variantButton(l10n().batchAddFiles(), "outlined", QStringLiteral("batchAddMore"), panel);
  connect(addMore_, &QPushButton::clicked, this, &BatchScreen::handleChooseFiles);
  col->addWidget(addMore_);
  return panel;
}

// Colours come from the window's theme, known only once the page is in it
// and changed with it.
void BatchScreen::restyle() {
  const AppColors& c = appColors(this);
  styledWith_ = &c;
  headerDivider_->setStyleSheet(QStringLiteral("background: %1; margin-left: 0px;").arg(cssColor(c.cardBorder())));
  readyCount_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(c.accent)));
  sanitize_->setIcon(appIcon(IconKind::edit, c.background, 18));
  addMore_->setIcon(appIcon(IconKind::uploadFine, c.accent, 18));
  for (const ItemRow& row : itemRows_) restyleRow(row);
}

void BatchScreen::restyleRow(const ItemRow& row) {
  const AppColors& c = appColors(this);
  // Row dividers are indented on the left, unlike the header divider, which starts at the card's
  // edge.
  row.divider->setStyleSheet(QStringLiteral("background: %1; margin-left: 56px;").arg(cssColor(c.cardBorder())));
  row.check->setPixmap(appIconPixmap(IconKind::checkCircle, c.accent, 14));
  row.remove->setIcon(appIcon(IconKind::close, c.muted, 18));
}

void BatchScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Comparing the theme's address means a palette change that keeps the same theme object does no
  // restyle.
  if (event->type() == QEvent::PaletteChange && styledWith_ != &appColors(this)) restyle();
}

void BatchScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (styledWith_ != &appColors(this)) restyle();
}

void BatchScreen::sync() {
  const BatchState& s = batch_.value();
  // Checked here too, so rows built while the page had no known theme are coloured once it has
  // one.
  if (styledWith_ != &appColors(this)) restyle();
  // Clear is hidden with an empty batch and during processing.
  clear_->setVisible(s.hasFiles() && !s.processing());
  bodies_->setCurrentWidget(s.hasFiles() ? working_ : idle_);

  selectedCount_->setText(l10n().batchSelectedFiles(static_cast<int>(s.items.size())));
  headerSpinner_->setVisible(s.processing());
  headerBusy_->setVisible(s.processing());

  // Rows are kept by item id, so a row keeps its widgets (and the list its
  // scroll position) while the items around it change.
  QSet<std::uint64_t> present;
  // The order check starts true only when the layout holds exactly two entries per item, e.g. 3
  // items and 6 entries; a row found anywhere but at 2i+1 turns it false.
  bool inOrder = rows_->count() == 2 * s.items.size();
  for (int i = 0; i < s.items.size(); ++i) {
    const BatchItem& item = s.items.at(i);
    present.insert(item.id);
    auto found = itemRows_.find(item.id);
    if (found == itemRows_.end()) {
      // A new row is coloured at once, because restyle only reaches rows that already exist.
      found = itemRows_.insert(item.id, buildRow(item.id));
      restyleRow(*found);
    }
    if (inOrder && rows_->itemAt(2 * i + 1)->widget() != found->row) inOrder = false;
    syncRow(*found, item, i);
  }
  // Removes the rows of items no longer in the batch, both from the hash and from the layout.
  for (auto it = itemRows_.begin(); it != itemRows_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    // Its remove button may be the one being clicked: deleted once that
    // click has returned.
    for (QWidget* w : {static_cast<QWidget*>(it->divider), it->row}) {
      rows_->removeWidget(w);
      w->hide();
      w->deleteLater();
    }
    it = itemRows_.erase(it);
  }
  // Takes every pair out and appends it again in item order, e.g. items [B, A] with layout [A, B]
  // end as [B, A]; rows just built are not in the layout yet, so their removal does nothing before
  // they are appended.
  if (!inOrder) {
    for (const BatchItem& item : s.items) {
      const ItemRow& row = itemRows_.value(item.id);
      rows_->removeWidget(row.divider);
      rows_->removeWidget(row.row);
      rows_->addWidget(row.divider);
      rows_->addWidget(row.row);
    }
  }

  // kBatchLimit is shown as the total's upper bound and also hides "add more" once the batch is
  // full.
  totalFiles_->setText(l10n().batchTotalOfLimit(s.items.size(), BatchNotifier::kBatchLimit));
  readyCount_->setText(QString::number(s.readyCount()));
  // Sending needs the batch idle and at least one ready file.
  sanitize_->setEnabled(!s.processing() && s.hasReadyFiles());
  addMore_->setVisible(s.items.size() < BatchNotifier::kBatchLimit);
  addMore_->setEnabled(!s.processing());
}

// The result of pickFiles is discarded; chosen files reach the page through the notifier and sync.
void BatchScreen::handleChooseFiles() { (void)batch_.pickFiles(); }

void BatchScreen::handleSanitizeInInspector() {
  // On a combined document the page closes with it; otherwise the notifier's error message, if it
  // has one, is shown in a snack bar.
  batch_.extractAndCombine().then(this, [this](const std::optional<SourceDocument>& document) {
    if (document) return close(document);
    if (const std::optional<QString>& message = batch_.value().errorMessage) SnackBar::show(this, *message);
  });
}

void BatchScreen::close(const std::optional<SourceDocument>& document) {
  // Popping deletes this page: keep what the caller needs first.
  const OnDocument onDocument = onDocument_;
  if (Navigator* nav = Navigator::of(this)) nav->pop();
  // Runs after the pop, with the copy kept above.
  if (document && onDocument) onDocument(*document);
}

QWidget* buildBatchRoute(ProviderScope& scope, BatchScreen::OnDocument onDocument) {
  // Resets before construction, so the page's first sync already sees an empty batch.
  scope.read(batchProvider).reset();
  return new BatchScreen(scope, std::move(onDocument));
}

void openBatchScreen(QWidget* from) {
  // Always over the first page, and never twice: a second "Batch
  // Sanitize" starts an empty batch on a fresh page.
  Navigator* nav = from ? Navigator::of(from) : nullptr;
  // A null widget or one outside any navigator opens nothing.
  if (nav == nullptr) return;
  nav->popToHome();
  nav->pushNamed(routes::kBatch);
}

}  // namespace pellorin
