// Small building blocks the screens share: themed labels, buttons and cards
// (through the theme's style-sheet variants), and the preview panes.
//
// GUI thread only.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>

#include "kit/views/app_icons.h"
#include "kit/theme/app_colors.h"

class QBoxLayout;

namespace pellorin {

// A label with one of the theme's text styles ("headlineSmall", "titleMedium",
// "bodySmall", "label", "caption", "muted"; empty for body text).
[[nodiscard]] QLabel* styledLabel(const QString& text, const char* textStyle = "", QWidget* parent = nullptr);
// A push button in one of the theme's variants ("filled", "outlined", "text", "chip").
[[nodiscard]] QPushButton* variantButton(const QString& text, const char* variant, const QString& objectName,
                                         QWidget* parent = nullptr);
// A flat icon button with a tooltip (also its accessible name).
[[nodiscard]] QToolButton* iconButton(IconKind glyph, const QString& tooltip, const QString& objectName,
                                      QWidget* parent = nullptr);
// A card frame (surface, border, radius 12) with a vertical layout of the
// given padding.
[[nodiscard]] QFrame* card(const QString& objectName, int padding = 16, QWidget* parent = nullptr);
// A wrapping row: children flow left to right and break onto new lines.
[[nodiscard]] QWidget* wrapRow(const QList<QWidget*>& children, int spacing = 8, QWidget* parent = nullptr);
// A label showing a glyph.
[[nodiscard]] QLabel* glyphLabel(IconKind glyph, const QColor& color, int size, QWidget* parent = nullptr);
// Writes `color` as a CSS rgba() value.
[[nodiscard]] QString cssColor(const QColor& color);

// The Markdown preview: GitHub-dialect Markdown without HTML. Links are
// never followed and no resource (image, style sheet) is ever loaded, so a
// hostile document cannot make the application fetch anything. Lines that
// are a lone tag ("<context>", "</part_1_of_3>") are shown as text.
//
// A short text is rendered at once. A longer one is shown as plain text at
// once and rendered on a worker; renderedMarkdown() tells when the rendered
// form took its place (a newer text drops an older rendering). Past
// kMarkdownLimit the text stays plain: the callers hand excerpts.
class MarkdownPane final : public QTextBrowser {
  Q_OBJECT
 public:
  static constexpr qsizetype kRenderAtOnce = 4 * 1024;
  static constexpr qsizetype kMarkdownLimit = 32 * 1024;
  explicit MarkdownPane(QWidget* parent = nullptr);
  void setMarkdownText(const QString& markdown);
  [[nodiscard]] const QString& markdownText() const { return markdown_; }
  // The Markdown with lone tag lines escaped, as it is rendered.
  [[nodiscard]] static QString escapeLoneTags(const QString& markdown);

 Q_SIGNALS:
  void renderedMarkdown();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QString markdown_;
  quint64 generation_ = 0;
};

// The raw text: selectable monospace, read-only.
class CodePane final : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CodePane(QWidget* parent = nullptr);
};

}  // namespace pellorin
