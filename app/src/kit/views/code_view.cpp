#include "kit/views/code_view.h"

#include <QEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/pane_style.h"

namespace pellorin {

CodeView::CodeView(const QString& text, QWidget* parent) : QFrame(parent), editor_(new QTextEdit(this)) {
  setObjectName(QStringLiteral("codeView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(editor_);
  editor_->setObjectName(QStringLiteral("codeViewText"));
  editor_->setReadOnly(true);
  editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->setLineWrapMode(QTextEdit::WidgetWidth);
  editor_->setFrameShape(QFrame::NoFrame);
  setText(text);
  restyle();
}

void CodeView::setText(const QString& text) {
  editor_->setPlainText(text);
  QTextCursor all(editor_->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
  all.mergeBlockFormat(block);
}

QString CodeView::text() const { return editor_->toPlainText(); }

void CodeView::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) restyle();
}

void CodeView::restyle() {
  const QString sheet = paneStyleSheet(this, "codeView");
  if (styleSheet() != sheet) setStyleSheet(sheet);
  editor_->setFont(AppTheme::font(TextStyle::code, this));
  QPalette p = editor_->palette();
  p.setColor(QPalette::Text, appColors(this).text);
  editor_->setPalette(p);
}

}  // namespace pellorin
