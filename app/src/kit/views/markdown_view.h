// MarkdownView: Markdown rendered as selectable rich text in the same pane
// as CodeView (body 14, line height 1.4; headings 22, 18 and 16 semibold;
// inline code monospace 13 on the surface colour; code blocks and block
// quotes on the surface colour, quotes indented).
//
// A line that is a single tag ("<context>", "</part_1_of_3>") is shown as
// text, not taken for HTML: such lines are the wrappers the engine writes.
#pragma once

#include <QFrame>

class QTextBrowser;

namespace pellorin {

class MarkdownView : public QFrame {
  Q_OBJECT
 public:
  explicit MarkdownView(const QString& markdown = {}, QWidget* parent = nullptr);
  void setMarkdown(const QString& markdown);
  [[nodiscard]] QString markdown() const { return markdown_; }
  [[nodiscard]] QTextBrowser* browser() const { return browser_; }

  // Rewrites every line that is a single tag as "&lt;name&gt;".
  [[nodiscard]] static QString escapeTagLines(const QString& markdown);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void render();
  QTextBrowser* browser_;
  QString markdown_;
};

}  // namespace pellorin
