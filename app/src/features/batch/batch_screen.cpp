#include "features/batch/batch_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/providers/provider_scope.h"
#include "core/screens/batch/batch_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/inspector/inspector_widgets.h"
#include "features/inspector/state_bodies.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "shell/views/app_icons.h"
#include "shell/views/desktop_drop_target.h"
#include "shell/views/plain_tool_tip.h"

namespace pellorin {
namespace {

const QString kPreparingDocument = QStringLiteral("Preparing document\u2026");
const QString kRunningOcr = QStringLiteral("Running on-device OCR\u2026");

Glyph kindGlyph(SourceDocumentKind kind) {
  switch (kind) {
    case SourceDocumentKind::text: return Glyph::document;
    case SourceDocumentKind::pdf: return Glyph::pdf;
    case SourceDocumentKind::docx: return Glyph::article;
    case SourceDocumentKind::html: return Glyph::code;
    case SourceDocumentKind::epub: return Glyph::book;
    case SourceDocumentKind::csv:
    case SourceDocumentKind::xlsx: return Glyph::table;
    case SourceDocumentKind::image: return Glyph::image;
    case SourceDocumentKind::unknown: return Glyph::file;
  }
  return Glyph::file;
}

QString selectedFiles(int count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" file selected") : QStringLiteral(" files selected"));
}

Spinner* smallSpinner(QWidget* parent) {
  auto* s = new Spinner(parent);
  s->setFixedSize(16, 16);
  return s;
}

QLabel* coloredLabel(const QString& text, const QColor& color, bool semiBold, QWidget* parent) {
  QLabel* l = styledLabel(text, "bodySmall", parent);
  l->setStyleSheet(QStringLiteral("color: %1;%2").arg(cssColor(color), semiBold ? QStringLiteral(" font-weight: 600;") : QString()));
  return l;
}

// The status line of one row.
QWidget* statusLine(const BatchItem& item, const AppColors& c, QWidget* parent) {
  auto* line = new QWidget(parent);
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);
  QLabel* text = nullptr;
  switch (item.status) {
    case BatchItemStatus::queued:
      text = styledLabel(QStringLiteral("Queued"), "muted", line);
      break;
    case BatchItemStatus::extracting:
      h->addWidget(smallSpinner(line));
      text = coloredLabel(item.statusMessage.value_or(kPreparingDocument), c.accent, false, line);
      break;
    case BatchItemStatus::runningOcr:
      h->addWidget(smallSpinner(line));
      text = coloredLabel(item.statusMessage.value_or(kRunningOcr), c.accent, true, line);
      break;
    case BatchItemStatus::ready:
      h->addWidget(glyphLabel(Glyph::check, c.accent, 14, line));
      text = styledLabel(name(item.document.kind).toUpper() + QStringLiteral(" \u00B7 Ready"), "bodySmall", line);
      break;
    case BatchItemStatus::failed:
      text = coloredLabel(item.errorMessage.value_or(QStringLiteral("Failed")), c.warning, false, line);
      text->setWordWrap(true);
      break;
  }
  text->setObjectName(QStringLiteral("batchStatusText"));
  h->addWidget(text, 1);
  return line;
}

}  // namespace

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
  QToolButton* back = iconButton(Glyph::back, QStringLiteral("Back"), QStringLiteral("batchBack"), bar);
  connect(back, &QToolButton::clicked, this, [this] { close(std::nullopt); });
  h->addWidget(back);
  h->addWidget(styledLabel(QStringLiteral("Batch Sanitize"), "appBarTitle", bar), 1);
  clear_ = iconButton(Glyph::compress, QStringLiteral("Clear batch"), QStringLiteral("batchClear"), bar);
  connect(clear_, &QToolButton::clicked, this, [this] { batch_.reset(); });
  h->addWidget(clear_);
  col->addWidget(bar);

  bodies_ = new QStackedWidget;
  idle_ = buildIdlePanel();
  bodies_->addWidget(idle_);
  working_ = new QWidget;
  working_->setObjectName(QStringLiteral("batchWorking"));
  auto* row = new QHBoxLayout(working_);
  row->setContentsMargins(24, 16, 24, 24);
  row->setSpacing(20);
  workingLayout_ = new QVBoxLayout;
  row->addLayout(workingLayout_, 1);
  overview_ = new QWidget(working_);
  overview_->setObjectName(QStringLiteral("batchOverviewSlot"));
  overview_->setFixedWidth(320);
  new QVBoxLayout(overview_);
  overview_->layout()->setContentsMargins(0, 0, 0, 0);
  row->addWidget(overview_, 0, Qt::AlignTop);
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
  auto* drop = new DesktopDropTarget(centre, [this](const QStringList& paths) {
    (void)batch_.addDroppedPaths(paths);
  });
  drop->setObjectName(QStringLiteral("batchDropTarget"));
  col->addWidget(drop, 1);

  connect(&batch_, &Listenable::changed, this, &BatchScreen::rebuild);
  rebuild();
}

QWidget* BatchScreen::buildIdlePanel() {
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("batchIdle"));
  auto* v = new QVBoxLayout(outer);
  v->setContentsMargins(24, 48, 24, 24);
  QFrame* panel = card(QStringLiteral("batchIdlePanel"), 32, outer);
  panel->setMaximumWidth(680);
  const AppColors& c = appColors(this);
  auto* col = qobject_cast<QVBoxLayout*>(panel->layout());
  col->setSpacing(14);
  auto* badge = new QLabel(panel);
  badge->setObjectName(QStringLiteral("batchBadge"));
  badge->setFixedSize(72, 72);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(glyphPixmap(Glyph::checklist, c.accent, 36));
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 36px;").arg(cssColor(AppColors::withOpacity(c.accent, 0.14))));
  col->addWidget(badge, 0, Qt::AlignHCenter);
  QLabel* title = styledLabel(QStringLiteral("Batch Sanitize"), "headlineSmall", panel);
  title->setAlignment(Qt::AlignCenter);
  col->addWidget(title);
  QLabel* text = styledLabel(QStringLiteral("Select multiple documents to combine and sanitize in the Inspector. Files are "
                                            "processed one at a time, fully on this computer, and nothing ever leaves it."),
                             "muted", panel);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  col->addWidget(text);
  QPushButton* add = variantButton(QStringLiteral("Add Files"), "filled", QStringLiteral("batchAddFiles"), panel);
  add->setIcon(glyphIcon(Glyph::folder, c.background, 18));
  auto* addRow = new QHBoxLayout;
  addRow->addStretch();
  addRow->addWidget(add);
  // A label only: the menu shell owns the key binding.
  QLabel* keyCap = styledLabel(QStringLiteral("Ctrl+O"), "caption", panel);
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
  const BatchState& s = batch_.value();
  const AppColors& c = appColors(this);
  QFrame* frame = card(QStringLiteral("batchFileList"), 0);
  auto* col = qobject_cast<QVBoxLayout*>(frame->layout());
  col->setSpacing(0);

  auto* header = new QWidget(frame);
  auto* hh = new QHBoxLayout(header);
  hh->setContentsMargins(16, 12, 16, 12);
  QLabel* count = styledLabel(selectedFiles(static_cast<int>(s.items.size())), "titleMedium", header);
  count->setObjectName(QStringLiteral("batchSelectedCount"));
  hh->addWidget(count, 1);
  if (s.processing()) {
    hh->addWidget(smallSpinner(header));
    QLabel* busy = styledLabel(kPreparingDocument, "bodySmall", header);
    busy->setObjectName(QStringLiteral("batchHeaderBusy"));
    hh->addWidget(busy);
  }
  col->addWidget(header);
  auto divider = [&](int indent) {
    auto* line = new QFrame(frame);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; margin-left: %2px;").arg(cssColor(c.cardBorder())).arg(indent));
    return line;
  };
  col->addWidget(divider(0));

  auto* scroll = new QScrollArea(frame);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("batchRows"));
  auto* rv = new QVBoxLayout(rows);
  rv->setContentsMargins(0, 0, 0, 0);
  rv->setSpacing(0);
  for (int i = 0; i < s.items.size(); ++i) {
    const BatchItem& item = s.items.at(i);
    if (i > 0) rv->addWidget(divider(56));
    auto* row = new QWidget(rows);
    row->setObjectName(QStringLiteral("batchRow%1").arg(i));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 10, 8, 10);
    h->setSpacing(12);
    h->addWidget(glyphLabel(kindGlyph(item.document.kind), c.accent, 24, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = styledLabel(QString(), "", row);
    name->setObjectName(QStringLiteral("batchRowName"));
    name->setText(name->fontMetrics().elidedText(item.document.name, Qt::ElideRight, 520));
    setPlainToolTip(name, item.document.name);
    texts->addWidget(name);
    texts->addWidget(statusLine(item, c, row));
    h->addLayout(texts, 1);
    QToolButton* remove = iconButton(Glyph::error, QStringLiteral("Remove file"), QStringLiteral("batchRemove%1").arg(i), row);
    remove->setIcon(appIcon(IconKind::close, c.muted, 18));
    connect(remove, &QToolButton::clicked, this, [this, i] { batch_.removeFile(i); });
    h->addWidget(remove, 0, Qt::AlignTop);
    rv->addWidget(row);
  }
  rv->addStretch();
  scroll->setWidget(rows);
  col->addWidget(scroll, 1);
  return frame;
}

QWidget* BatchScreen::buildOverview() {
  const BatchState& s = batch_.value();
  const AppColors& c = appColors(this);
  QFrame* panel = card(QStringLiteral("batchOverview"), 20);
  auto* col = qobject_cast<QVBoxLayout*>(panel->layout());
  col->setSpacing(12);
  col->addWidget(styledLabel(QStringLiteral("Batch Overview"), "titleMedium", panel));
  auto figure = [&](const QString& label, const QString& value, const QString& objectName, bool accent) {
    auto* h = new QHBoxLayout;
    h->addWidget(styledLabel(label, "muted", panel), 1);
    QLabel* v = styledLabel(value, "titleMedium", panel);
    v->setObjectName(objectName);
    if (accent) v->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(c.accent)));
    h->addWidget(v);
    col->addLayout(h);
  };
  figure(QStringLiteral("Total Files"), QStringLiteral("%1 / %2").arg(s.items.size()).arg(BatchNotifier::kBatchLimit),
         QStringLiteral("batchTotalFiles"), false);
  figure(QStringLiteral("Ready for Inspection"), QString::number(s.readyCount()), QStringLiteral("batchReadyCount"), true);
  QPushButton* sanitize = variantButton(QStringLiteral("Sanitize in Inspector"), "filled", QStringLiteral("batchSanitize"), panel);
  sanitize->setIcon(glyphIcon(Glyph::edit, c.background, 18));
  sanitize->setEnabled(!s.processing() && s.hasReadyFiles());
  connect(sanitize, &QPushButton::clicked, this, &BatchScreen::handleSanitizeInInspector);
  col->addWidget(sanitize);
  if (s.items.size() < BatchNotifier::kBatchLimit) {
    QPushButton* add = variantButton(QStringLiteral("Add Files"), "outlined", QStringLiteral("batchAddMore"), panel);
    add->setIcon(glyphIcon(Glyph::upload, c.accent, 18));
    add->setEnabled(!s.processing());
    connect(add, &QPushButton::clicked, this, &BatchScreen::handleChooseFiles);
    col->addWidget(add);
  }
  return panel;
}

void BatchScreen::rebuild() {
  const BatchState& s = batch_.value();
  clear_->setVisible(s.hasFiles() && !s.processing());
  if (!s.hasFiles()) {
    bodies_->setCurrentWidget(idle_);
    return;
  }
  if (list_) {
    workingLayout_->removeWidget(list_);
    list_->deleteLater();
  }
  list_ = buildFileList();
  workingLayout_->addWidget(list_);
  QLayout* slot = overview_->layout();
  while (QLayoutItem* old = slot->takeAt(0)) {
    if (old->widget()) old->widget()->deleteLater();
    delete old;
  }
  slot->addWidget(buildOverview());
  bodies_->setCurrentWidget(working_);
}

void BatchScreen::handleChooseFiles() { (void)batch_.pickFiles(); }

void BatchScreen::handleSanitizeInInspector() {
  batch_.extractAndCombine().then(this, [this](const std::optional<SourceDocument>& document) {
    if (document) return close(document);
    if (const std::optional<QString>& message = batch_.value().errorMessage) SnackBar::show(this, *message);
  });
}

void BatchScreen::close(const std::optional<SourceDocument>& document) {
  // Popping deletes this page: keep what the caller needs first.
  const OnDocument onDocument = onDocument_;
  if (Navigator* nav = Navigator::of(this)) nav->pop();
  if (document && onDocument) onDocument(*document);
}

QWidget* buildBatchRoute(ProviderScope& scope) {
  scope.read(batchProvider).reset();
  return new BatchScreen(scope, [&scope](const SourceDocument& document) {
    scope.read(inspectorProvider).processDocumentFromSource(document);
  });
}

void openBatchScreen(QWidget* from) {
  // Always over the first page, and never twice: a second "Batch
  // Sanitize" starts an empty batch on a fresh page.
  Navigator* nav = from ? Navigator::of(from) : nullptr;
  if (nav == nullptr) return;
  nav->popToHome();
  nav->pushNamed(routes::kBatch);
}

}  // namespace pellorin
