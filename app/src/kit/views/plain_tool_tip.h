// Tool tips that show user or document data (file names, found values).
// Qt guesses whether a tool tip is rich text and offers no switch, so a
// file named "<font size=7>a.txt" would be drawn large; this hands it over
// as rich text that shows the characters as typed.
#pragma once

#include <QString>

class QWidget;

namespace pellorin {

// The tool tip text that shows `text` as typed (also for item models'
// Qt::ToolTipRole, which Qt guesses the same way).
[[nodiscard]] QString plainToolTip(const QString& text);
void setPlainToolTip(QWidget* widget, const QString& text);

}  // namespace pellorin
