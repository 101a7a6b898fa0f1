// CodeView: a text shown as it is, selectable monospace with a line
// height of 1.4 (its lines 1.4 times the font's size apart), read-only, wrapped at the pane's width at word
// boundaries (a token such as "[EMAIL_1]" or an address is never cut; a
// word wider than the pane scrolls sideways). A plain-text editor
// underneath, so a long text is laid out only as far as it is scrolled to.
//
// GUI thread only.
#pragma once

#include <QPlainTextEdit>

namespace pellorin {

class CodeView final : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Line pitch as a multiple of the font's size.
  static constexpr double kLineHeight = 1.4;
  explicit CodeView(QWidget* parent = nullptr);
  // How far apart the lines of `font` are set (at least the font's own
  // line height, which the layout keeps).
  [[nodiscard]] static qreal linePitch(const QFont& font);
};

}  // namespace pellorin
