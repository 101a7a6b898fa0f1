/*
 * Sets a plain-text tooltip as escaped, word-wrapping rich text; empty text clears the tooltip.
 */
#include "shell/views/plain_tool_tip.h"

#include <QTextDocument>
#include <QWidget>

namespace pellorin {

void setPlainToolTip(QWidget* widget, const QString& text) {
  widget->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

}  // namespace pellorin
