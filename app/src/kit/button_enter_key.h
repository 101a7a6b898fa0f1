// Enter and Return press the focused button, everywhere in the application.
//
// Qt presses a focused QPushButton on Enter only inside a QDialog (its
// "auto default"), and a QToolButton never: on a page, a user who tabbed to
// "Open File" found Enter dead while Space worked. Turning auto default on
// would widen every button by the style's default-indicator margin, so
// instead one application-wide event filter turns Enter on a focused button
// into the click Space gives.
//
// Which buttons: push buttons and tool buttons (chips and segments, which
// toggle, included) and the kit's own painted buttons (rows, switches).
// Check boxes and radio buttons keep Qt's behaviour: in a dialog Enter
// there means the dialog's main answer. A held key's repeats press nothing,
// so holding Enter does not fire a button again and again. A focused
// button takes Enter before any shortcut on the same key (a page's default
// action bound to Enter yields to the button the user tabbed to).
//
// Usage: installButtonEnterKey();   // once the QApplication exists; idempotent
// GUI thread only.
#pragma once

namespace pellorin {

void installButtonEnterKey();

}  // namespace pellorin
