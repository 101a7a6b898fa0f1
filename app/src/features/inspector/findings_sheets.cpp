#include "features/inspector/findings_sheets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QShortcut>
#include <QTreeView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "core/screens/inspector/findings_review.h"
#include "features/inspector/findings_model.h"
#include "kit/views/themed_widgets.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/plain_tool_tip.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

QHBoxLayout* sheetHeader(IconKind glyph, const QString& title, QWidget* parent) {
  auto* h = new QHBoxLayout;
  h->setSpacing(10);
  h->addWidget(glyphLabel(glyph, appColors(parent).accent, 22, parent));
  auto* label = styledLabel(title, "headlineSmall", parent);
  label->setObjectName(QStringLiteral("sheetTitle"));
  h->addWidget(label, 1);
  return h;
}

// Paints a findings row: a kind row as a caption with its count, a finding
// as its original over its replacement (each on one line, cut with an
// ellipsis) with a "Keep" text button at the end.
class FindingRowDelegate final : public QStyledItemDelegate {
 public:
  FindingRowDelegate(const AppColors& colors, QObject* parent) : QStyledItemDelegate(parent), colors_(colors) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), 44};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->save();
    const QRect r = option.rect;
    const bool finding = index.parent().isValid();
    if (option.state & QStyle::State_Selected) p->fillRect(r, AppColors::withOpacity(colors_.accent, 0.10));
    QFont font = option.font;
    if (!finding) {
      font.setPixelSize(11);
      font.setWeight(QFont::DemiBold);
      font.setLetterSpacing(QFont::PercentageSpacing, 105);
      p->setFont(font);
      p->setPen(colors_.muted);
      const QRect text = r.adjusted(4, 14, -4, -2);
      const bool count = index.column() == FindingsModel::keepColumn;
      p->drawText(text, (count ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, index.data().toString());
      p->restore();
      return;
    }
    p->setPen(AppColors::withOpacity(colors_.muted, 0.15));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == FindingsModel::keepColumn) {
      font.setPixelSize(13);
      font.setWeight(QFont::DemiBold);
      p->setFont(font);
      p->setPen(colors_.accent);
      p->drawText(r, Qt::AlignCenter, index.data().toString());
      p->restore();
      return;
    }
    const QRect lines = r.adjusted(4, 4, -4, -4);
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    p->setFont(font);
    p->setPen(colors_.text);
    const QFontMetrics titleMetrics(font);
    const QRect title(lines.left(), lines.top(), lines.width(), lines.height() / 2);
    p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                titleMetrics.elidedText(firstLine(index.data().toString()), Qt::ElideRight, title.width()));
    QFont small = option.font;
    small.setPixelSize(12);
    p->setFont(small);
    p->setPen(colors_.muted);
    const QRect subtitle(lines.left(), title.bottom(), lines.width(), lines.height() - title.height());
    p->drawText(subtitle, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(firstLine(index.data(FindingsModel::SubtitleRole).toString()),
                                               Qt::ElideRight, subtitle.width()));
    p->restore();
  }

 private:
  // A value spread over lines shows its first, like a one-line label.
  static QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end) + QStringLiteral("…");
  }

  AppColors colors_;
};

}  // namespace

AdaptiveSheet::AdaptiveSheet(AdaptiveModal* modal) : QWidget(modal), modal_(modal) {}

void AdaptiveSheet::close() { modal_->dismiss(); }

FindingsReviewSheet* FindingsReviewSheet::open(const QList<RedactionFinding>& findings, QWidget* context) {
  FindingsReviewSheet* sheet = nullptr;
  showAdaptiveModal(
      context,
      [&](AdaptiveModal* m) {
        // A list of values to read whole: the full card, not the list's
        // few-line size hint.
        m->setFitContent(false);
        return sheet = new FindingsReviewSheet(findings, m);
      },
      true);
  return sheet;
}

RestoreNamesSheet* RestoreNamesSheet::open(const QList<RedactionFinding>& findings, QWidget* context) {
  RestoreNamesSheet* sheet = nullptr;
  showAdaptiveModal(
      context,
      [&](AdaptiveModal* m) {
        m->setFitContent(false);  // a pasted answer to read and edit: the full card
        return sheet = new RestoreNamesSheet(findings, m);
      },
      true);
  return sheet;
}

FindingsReviewSheet::FindingsReviewSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal)
    : AdaptiveSheet(modal) {
  setObjectName(QStringLiteral("findingsReviewSheet"));
  const AppColors& c = appColors(modal);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
  col->setSpacing(12);
  col->addLayout(sheetHeader(IconKind::checklist, findingsReviewTitle(findings.size()), this));
  auto* hint = styledLabel(l10n().findingsReviewHint(), "bodySmall", this);
  hint->setWordWrap(true);
  col->addWidget(hint);

  model_ = new FindingsModel(findings, this);
  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("findingsList"));
  list_->setModel(model_);
  list_->setItemDelegate(new FindingRowDelegate(c, list_));
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);  // rows are measured once, not one by one
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setStyleSheet(QStringLiteral("QTreeView#findingsList { background: transparent; }"));
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(FindingsModel::valueColumn, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(FindingsModel::keepColumn, QHeaderView::Fixed);
  list_->header()->resizeSection(FindingsModel::keepColumn, 72);
  list_->expandAll();
  // "Keep" is the row's one action: a click on it, or Enter on the row.
  connect(list_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == FindingsModel::keepColumn) keepAt(index);
  });
  // Not `activated`: that also fires on a double click (or a single one
  // where the desktop opens items so), and Keep takes a value out of the
  // redaction.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(key, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { keepAt(list_->currentIndex()); });
  }
  col->addWidget(list_, 1);
}

void FindingsReviewSheet::keepAt(const QModelIndex& index) {
  const RedactionFinding* f = model_->finding(index);
  if (!f || kept_) return;
  kept_ = true;
  const QString value = f->original;
  close();
  Q_EMIT keep(value);
}

RestoreNamesSheet::RestoreNamesSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal)
    : AdaptiveSheet(modal), findings_(findings) {
  setObjectName(QStringLiteral("restoreNamesSheet"));
  const AppColors& c = appColors(modal);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
  col->setSpacing(12);
  col->addLayout(sheetHeader(IconKind::search, l10n().inspectorRestoreValues(), this));
  auto* line = styledLabel(l10n().inspectorRestoreIntro(), "bodySmall", this);
  line->setWordWrap(true);
  col->addWidget(line);
  answer_ = new QPlainTextEdit(this);
  answer_->setObjectName(QStringLiteral("restoreAnswer"));
  answer_->setPlaceholderText(l10n().inspectorRestoreHint());
  answer_->setFixedHeight(answer_->fontMetrics().lineSpacing() * 4 + 20);
  col->addWidget(answer_);
  // The user opened the sheet to paste the answer: typing starts there.
  setFocusProxy(answer_);
  restoredLabel_ = styledLabel(l10n().inspectorRestoredText(), "label", this);
  col->addWidget(restoredLabel_);
  restored_ = new QTextEdit(this);
  restored_->setObjectName(QStringLiteral("restoredText"));
  restored_->setReadOnly(true);
  restored_->setAcceptRichText(false);
  restored_->setMaximumHeight(160);
  col->addWidget(restored_);
  col->addStretch();
  copy_ = variantButton(l10n().inspectorCopyRestoredText(), "filled", QStringLiteral("copyRestoredText"), this);
  copy_->setIcon(appIcon(IconKind::copyFine, c.background, 20));
  col->addWidget(copy_);
  connect(answer_, &QPlainTextEdit::textChanged, this, &RestoreNamesSheet::refresh);
  connect(copy_, &QPushButton::clicked, this, [this] { Q_EMIT copyRestored(restoredText_); });
  refresh();
}

void RestoreNamesSheet::refresh() {
  const RestoreOutcome out = restoreAnswer(findings_, answer_->toPlainText());
  restoredText_ = out.restored;
  restoredLabel_->setVisible(out.changed);
  restored_->setVisible(out.changed);
  if (out.changed) restored_->setPlainText(out.restored);
  copy_->setEnabled(out.changed);
}

}  // namespace pellorin
