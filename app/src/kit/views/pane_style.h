// The pane the code and Markdown views sit in: background colour, radius 8,
// a border of the muted colour at 20 %, 12 of padding.
#pragma once

#include <QString>

class QWidget;

namespace pellorin {

[[nodiscard]] QString paneStyleSheet(const QWidget* widget, const char* objectName);

}  // namespace pellorin
