/*
 * Turns user or document text into tool tip rich text that shows every character as typed, and
 * applies it to a widget.
 */
#include "kit/views/plain_tool_tip.h"

#include <QTextDocument>
#include <QWidget>

namespace pellorin {

QString plainToolTip(const QString& text) {
  // An empty text stays empty, so the widget gets no tool tip.
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(plainToolTip(text)); }

}  // namespace pellorin
