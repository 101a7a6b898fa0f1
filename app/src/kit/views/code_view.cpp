#include "kit/views/code_view.h"

#include "kit/theme/app_theme.h"

namespace pellorin {

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("codePane"));
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFont(AppTheme::font(TextStyle::code, parent));
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

}  // namespace pellorin
