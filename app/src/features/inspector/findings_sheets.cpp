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
#include "shell/views/adaptive_modal.h"
#include "shell/views/plain_tool_tip.h"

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

AdaptiveSheet::AdaptiveSheet(AdaptiveModal* modal) : QWidget(modal), modal_(modal) {}

void AdaptiveSheet::close() { modal_->dismiss(); }

FindingsReviewSheet* FindingsReviewSheet::open(const QList<RedactionFinding>& findings, QWidget* context) {
  FindingsReviewSheet* sheet = nullptr;
  showAdaptiveModal(
      context, [&](AdaptiveModal* m) { return sheet = new FindingsReviewSheet(findings, m); }, true);
  return sheet;
}

RestoreNamesSheet* RestoreNamesSheet::open(const QList<RedactionFinding>& findings, QWidget* context) {
  RestoreNamesSheet* sheet = nullptr;
  showAdaptiveModal(
      context, [&](AdaptiveModal* m) { return sheet = new RestoreNamesSheet(findings, m); }, true);
  return sheet;
}

FindingsReviewSheet::FindingsReviewSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal)
    : AdaptiveSheet(modal) {
  setObjectName(QStringLiteral("findingsReviewSheet"));
  const AppColors& c = appColors(modal);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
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
      setPlainToolTip(original, f.original);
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

RestoreNamesSheet::RestoreNamesSheet(const QList<RedactionFinding>& findings, AdaptiveModal* modal)
    : AdaptiveSheet(modal), findings_(findings) {
  setObjectName(QStringLiteral("restoreNamesSheet"));
  const AppColors& c = appColors(modal);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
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
