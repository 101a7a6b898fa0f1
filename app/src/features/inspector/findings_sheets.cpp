#include "features/inspector/findings_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "features/inspector/findings_review.h"
#include "features/inspector/inspector_widgets.h"
#include "shell/theme/app_colors.h"

namespace pellorin {
namespace {

QHBoxLayout* sheetHeader(Glyph glyph, const QString& title, QWidget* parent) {
  auto* h = new QHBoxLayout;
  h->setSpacing(10);
  h->addWidget(glyphLabel(glyph, appColors(parent).accent, 22, parent));
  auto* label = styledLabel(title, "headlineSmall", parent);
  label->setObjectName(QStringLiteral("sheetTitle"));
  h->addWidget(label, 1);
  return h;
}

}  // namespace

AdaptiveSheet::AdaptiveSheet(QWidget* parent) : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("pane", QStringLiteral("surface"));
  const AppColors& c = appColors(parent);
  setStyleSheet(QStringLiteral("QDialog { background: %1; }").arg(cssColor(c.surface)));
}

void AdaptiveSheet::present() {
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  const QSize area = window ? window->size() : QSize(1280, 840);
  if (area.width() >= 720) {
    const int height = std::clamp(int(area.height() * 0.72), 320, 620);
    resize(680, height);
  } else {
    resize(area.width(), std::clamp(int(area.height() * 0.8), 240, area.height()));
  }
  if (window) {
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const int x = origin.x() + (area.width() - width()) / 2;
    const int y = area.width() >= 720 ? origin.y() + (area.height() - height()) / 2
                                      : origin.y() + area.height() - height();
    move(x, y);
  }
  open();
}

FindingsReviewSheet::FindingsReviewSheet(const QList<RedactionFinding>& findings, QWidget* parent)
    : AdaptiveSheet(parent) {
  setObjectName(QStringLiteral("findingsReviewSheet"));
  setWindowTitle(findingsReviewTitle(findings.size()));
  const AppColors& c = appColors(parent);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 20, 24, 20);
  col->setSpacing(12);
  col->addLayout(sheetHeader(Glyph::checklist, findingsReviewTitle(findings.size()), this));
  auto* hint = styledLabel(QStringLiteral("Spotted a false positive? Keep the value to exclude it now and in every "
                                          "future run. Values stay on your device."),
                           "bodySmall", this);
  hint->setWordWrap(true);
  col->addWidget(hint);

  auto* list = new QWidget(this);
  list->setObjectName(QStringLiteral("findingsList"));
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 8, 0);
  rows->setSpacing(2);
  for (const FindingGroup& group : groupFindingsByKind(findings)) {
    auto* kind = styledLabel(group.kind, "caption", list);
    kind->setObjectName(QStringLiteral("findingGroup_") + group.kind);
    kind->setContentsMargins(0, 10, 0, 4);
    rows->addWidget(kind);
    for (const RedactionFinding& f : group.findings) {
      auto* row = new QFrame(list);
      row->setObjectName(QStringLiteral("findingRow"));
      row->setStyleSheet(QStringLiteral("QFrame#findingRow { border-bottom: 1px solid %1; }")
                             .arg(cssColor(AppColors::withOpacity(c.muted, 0.15))));
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(4, 4, 0, 4);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(0);
      auto* original = styledLabel({}, "label", row);
      original->setStyleSheet(QStringLiteral("font-size: 13px;"));
      original->setText(original->fontMetrics().elidedText(f.original, Qt::ElideRight, 460));
      original->setToolTip(f.original);
      auto* replacement = styledLabel({}, "bodySmall", row);
      replacement->setText(replacement->fontMetrics().elidedText(f.replacement, Qt::ElideRight, 460));
      texts->addWidget(original);
      texts->addWidget(replacement);
      h->addLayout(texts, 1);
      auto* keepButton = variantButton(QStringLiteral("Keep"), "text", QStringLiteral("keepFinding"), row);
      keepButton->setAccessibleName(QStringLiteral("Keep ") + f.original);
      const QString value = f.original;
      connect(keepButton, &QPushButton::clicked, this, [this, value] {
        close();
        Q_EMIT keep(value);
      });
      h->addWidget(keepButton);
      rows->addWidget(row);
    }
  }
  rows->addStretch();
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list);
  col->addWidget(scroll, 1);
}

RestoreNamesSheet::RestoreNamesSheet(const QList<RedactionFinding>& findings, QWidget* parent)
    : AdaptiveSheet(parent), findings_(findings) {
  setObjectName(QStringLiteral("restoreNamesSheet"));
  setWindowTitle(QStringLiteral("Restore Original Values"));
  const AppColors& c = appColors(parent);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 20, 24, 20);
  col->setSpacing(12);
  col->addLayout(sheetHeader(Glyph::search, QStringLiteral("Restore Original Values"), this));
  auto* line = styledLabel(QStringLiteral("Paste the AI's answer here. The real values are substituted back "
                                          "on-device — nothing leaves your phone."),
                           "bodySmall", this);
  line->setWordWrap(true);
  col->addWidget(line);
  answer_ = new QPlainTextEdit(this);
  answer_->setObjectName(QStringLiteral("restoreAnswer"));
  answer_->setPlaceholderText(QStringLiteral("Paste the AI answer…"));
  answer_->setFixedHeight(answer_->fontMetrics().lineSpacing() * 4 + 20);
  col->addWidget(answer_);
  restoredLabel_ = styledLabel(QStringLiteral("Restored text"), "label", this);
  col->addWidget(restoredLabel_);
  restored_ = new QTextEdit(this);
  restored_->setObjectName(QStringLiteral("restoredText"));
  restored_->setReadOnly(true);
  restored_->setAcceptRichText(false);
  restored_->setMaximumHeight(160);
  col->addWidget(restored_);
  col->addStretch();
  copy_ = variantButton(QStringLiteral("Copy Restored Text"), "filled", QStringLiteral("copyRestoredText"), this);
  copy_->setIcon(glyphIcon(Glyph::copy, c.background, 20));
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
