// CodeView: a text shown as it is, selectable monospace (13), read-only,
// wrapped at the pane's width. A plain-text editor underneath, so a long
// text is laid out only as far as it is scrolled to.
//
// GUI thread only.
#pragma once

#include <QPlainTextEdit>

namespace pellorin {

class CodeView final : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CodeView(QWidget* parent = nullptr);
};

}  // namespace pellorin
