#include "features/inspector/findings_sheets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/screens/inspector/findings_review.h"
#include "features/inspector/findings_model.h"
#include "kit/views/themed_widgets.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/plain_tool_tip.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

// The icon, the title and a close button: Escape and a click beside the
// card close the sheet too, but neither is seen.
QHBoxLayout* sheetHeader(IconKind glyph, const QString& title, AdaptiveSheet* sheet) {
  auto* h = new QHBoxLayout;
  h->setSpacing(10);
  h->addWidget(glyphLabel(glyph, appColors(sheet).accent, 22, sheet));
  auto* label = styledLabel(title, "headlineSmall", sheet);
  label->setObjectName(QStringLiteral("sheetTitle"));
  h->addWidget(label, 1);
  QToolButton* close = iconButton(IconKind::close, l10n().inspectorCloseSheet(), QStringLiteral("sheetClose"), sheet);
  QObject::connect(close, &QToolButton::clicked, sheet, &AdaptiveSheet::close);
  h->addWidget(close, 0, Qt::AlignTop);
  return h;
}

// Where a row's "Keep" is drawn: a pill in the middle of its cell.
QRect keepPill(const QRect& cell) {
  const QSize size(std::min(cell.width() - 8, 60), std::min(cell.height() - 12, 28));
  QRect pill(QPoint(), size);
  pill.moveCenter(cell.center());
  return pill;
}

// The list of findings as a keyboard grid. Up and Down move between the
// findings (the kind captions are passed over), Left and Right between a
// finding's value and its "Keep". Keep is a button in the row: Enter or
// Space keeps the value only while Keep has the focus, drawn as a ring
// round it; on the value they move the focus to the row's Keep. So a value
// never comes back into the text from a key pressed to move about, and the
// key that keeps it is pressed on a visibly focused "Keep", as a click is.
class FindingsList final : public QTreeView {
 public:
  FindingsList(std::function<void(const QModelIndex&)> keep, QWidget* parent)
      : QTreeView(parent), keep_(std::move(keep)) {}

  // The cell the keyboard is on, when the list has the focus.
  [[nodiscard]] QModelIndex focusedCell() const {
    return hasFocus() && currentIndex().isValid() ? currentIndex() : QModelIndex();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QModelIndex current = currentIndex();
    const bool onFinding = current.isValid() && current.parent().isValid();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
      case Qt::Key_Select:
        if (!plain) break;
        event->accept();
        // A held key repeats: it must not go on to keep what it moved to.
        if (!onFinding || event->isAutoRepeat()) return;
        if (current.column() == FindingsModel::keepColumn) {
          keep_(current);
        } else {
          setCurrentIndex(current.siblingAtColumn(FindingsModel::keepColumn));
        }
        return;
      case Qt::Key_Left:
      case Qt::Key_Right:
        if (!plain || !onFinding) break;
        event->accept();
        setCurrentIndex(current.siblingAtColumn(event->key() == Qt::Key_Right ? FindingsModel::keepColumn
                                                                                : FindingsModel::valueColumn));
        return;
      default:
        break;
    }
    QTreeView::keyPressEvent(event);
  }

  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTreeView::drawRow(painter, option, index);
    // The row with the keyboard on its value gets the ring; on Keep the
    // delegate rings the button instead.
    const QModelIndex focus = focusedCell();
    if (!focus.isValid() || focus.column() != FindingsModel::valueColumn || focus.row() != index.row() ||
        focus.parent() != index.parent()) {
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(appColors(this).focusRing(), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 6, 6);
    painter->restore();
  }

  void focusInEvent(QFocusEvent* event) override {
    QTreeView::focusInEvent(event);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QTreeView::focusOutEvent(event);
    viewport()->update();
  }

 private:
  std::function<void(const QModelIndex&)> keep_;
};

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
    if (option.state & QStyle::State_Selected) p->fillRect(r, AppColors::withOpacity(colors_.accent, 0.16));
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
      const auto* list = dynamic_cast<const FindingsList*>(option.widget);
      if (list != nullptr && list->focusedCell() == index) {
        // The focused Keep, drawn as a focused text button.
        const QRectF pill = QRectF(keepPill(r)).adjusted(1, 1, -1, -1);
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(AppColors::withOpacity(colors_.accent, 0.16));
        p->setPen(QPen(colors_.focusRing(), 2));
        p->drawRoundedRect(pill, 8, 8);
      }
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
      [&](AdaptiveModal* m) { return sheet = new RestoreNamesSheet(findings, m); },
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
  list_ = new FindingsList([this](const QModelIndex& index) { keepAt(index); }, this);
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
  // The style fills the indent before a selected finding with the
  // selection colour: the same tint as the row, not a block of opaque accent.
  list_->setStyleSheet(QStringLiteral("QTreeView#findingsList { background: transparent;"
                                      " selection-background-color: %1; }")
                           .arg(cssColor(AppColors::withOpacity(c.accent, 0.16))));
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(FindingsModel::valueColumn, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(FindingsModel::keepColumn, QHeaderView::Fixed);
  list_->header()->resizeSection(FindingsModel::keepColumn, 72);
  list_->expandAll();
  // "Keep" is the row's one action: a click on it, or Enter or Space while
  // it has the focus (FindingsList). Not `activated`: that also fires on a
  // double click (or a single one where the desktop opens items so), and
  // Keep takes a value out of the redaction.
  connect(list_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == FindingsModel::keepColumn) keepAt(index);
  });
  col->addWidget(list_, 1);
  // The sheet opens on the list: the arrow keys work at once, and the ring
  // shows where they start.
  setFocusProxy(list_);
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
  // A pasted answer has no use for typed tabs; Tab must reach the copy button.
  answer_->setTabChangesFocus(true);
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
  restored_->setTabChangesFocus(true);
  col->addWidget(restored_);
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
