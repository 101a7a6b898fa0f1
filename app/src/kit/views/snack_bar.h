// showSnackBar: a short message at the bottom of the widget's window that
// goes away by itself after four seconds (a newer one replaces it).
// The label is a child of the window named "snackBar", so tests can read it.
#pragma once

#include <QString>

class QWidget;

namespace pellorin {

void showSnackBar(QWidget* context, const QString& message);

}  // namespace pellorin
