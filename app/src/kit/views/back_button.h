// makeBackButton: the arrow at the left of a page's app bar. A click pops
// the navigator that holds `page`; the tool tip and the accessible name
// say "Back".
//
// The arrow is drawn in the window's text colour, which is known only once
// the page is in its window: the page sets the icon when it is shown or
// restyled, with backIcon().
#pragma once

#include <QIcon>

class QToolButton;
class QWidget;

namespace pellorin {

// `parent` owns the button; `page` is the page whose navigator it pops.
[[nodiscard]] QToolButton* makeBackButton(QWidget* parent, QWidget* page);
[[nodiscard]] QIcon backIcon(const QWidget* page);

}  // namespace pellorin
