// CodeView: a text shown as it is, in a selectable monospace style (13,
// line height 1.4), inside a vertically scrolling pane of full width with
// 12 of padding, the palette's background, corner radius 8 and a border of
// the muted colour at 20 %. Follows the window's theme.
#pragma once

#include <QFrame>

class QTextEdit;

namespace pellorin {

class CodeView : public QFrame {
  Q_OBJECT
 public:
  explicit CodeView(const QString& text = {}, QWidget* parent = nullptr);
  void setText(const QString& text);
  [[nodiscard]] QString text() const;
  [[nodiscard]] QTextEdit* editor() const { return editor_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  QTextEdit* editor_;
};

}  // namespace pellorin
