// MarkdownView: the Markdown pane every screen shows a result in.
// GitHub-dialect Markdown without HTML. Links are never followed and no
// resource (image, style sheet) is ever loaded, so a hostile document
// cannot make the application fetch or open anything: every image it names
// is drawn as a blank pixel (inertResource), on the GUI thread and on the
// rendering worker alike. Lines that are a lone tag
// ("<context>", "</part_1_of_3>") are shown as text: they are the wrappers
// the engine writes.
//
// The preview shows the lines the user copies: a single line break is kept
// as a line break (Markdown would join the lines into one paragraph, and a
// document's text, read from a PDF or a Word file, relies on its lines).
// Text wraps at word boundaries only: a redaction token, an address or a
// word is never cut in two; a table too wide for the pane scrolls sideways.
// Block quotes sit on the surface colour behind a 3 px accent bar.
//
// A short text is rendered at once. A longer one is shown as plain text at
// once and rendered on a worker; renderedMarkdown() tells when the rendered
// form took its place (a newer text drops an older rendering). Past
// kMarkdownLimit the text stays plain: the callers hand excerpts. The
// text is rendered again in the colours of a new theme.
//
// Usage:
//   auto* view = new MarkdownView(frame);   // the caller frames it
//   view->setMarkdownText(excerpt);
//
// GUI thread only.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;
#include <QTextBrowser>

namespace pellorin {

class MarkdownView final : public QTextBrowser {
  Q_OBJECT
 public:
  static constexpr qsizetype kRenderAtOnce = 4 * 1024;
  static constexpr qsizetype kMarkdownLimit = 32 * 1024;
  explicit MarkdownView(QWidget* parent = nullptr);
  void setMarkdownText(const QString& markdown);
  // The Markdown with lone tag lines escaped, as it is rendered.
  [[nodiscard]] static QString escapeLoneTags(const QString& markdown);
  // The Markdown with every line break inside a paragraph made a hard one
  // (two trailing spaces). Code blocks, tables and lines ending in a
  // backslash are left as they are.
  [[nodiscard]] static QString keepLineBreaks(const QString& markdown);
  // Width of a block quote's bar, in pixels.
  static constexpr int kQuoteBarWidth = 3;

 Q_SIGNALS:
  void renderedMarkdown();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void render();
  void paintQuotes(QPainter& painter, const QRect& exposed);
  QString markdown_;
  QColor surface_;
  quint64 generation_ = 0;
};

}  // namespace pellorin
