// MarkdownView: the Markdown pane every screen shows a result in.
// GitHub-dialect Markdown without HTML. Links are never followed and no
// resource (image, style sheet) is ever loaded, so a hostile document
// cannot make the application fetch anything. Lines that are a lone tag
// ("<context>", "</part_1_of_3>") are shown as text: they are the wrappers
// the engine writes.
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

 Q_SIGNALS:
  void renderedMarkdown();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void changeEvent(QEvent* event) override;

 private:
  void render();
  QString markdown_;
  QColor surface_;
  quint64 generation_ = 0;
};

}  // namespace pellorin
