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
// word is never cut in two. A table too wide for the pane scrolls sideways
// on its own, under a thin bar of its own (drag it, or turn the wheel
// sideways or with Shift over the table), while the text around it stays;
// the pane itself scrolls sideways only for a line of text that cannot
// wrap (a code block, one very long token).
// Block quotes sit on a shade of the pane (quoteShade) behind a 3 px
// accent bar.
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
#include <QPointer>
#include <QRect>
#include <QTextTable>

class QPainter;
#include <QTextBrowser>

namespace pellorin {

struct AppColors;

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
  // Height of the room under a wide table that holds its own scroll bar.
  static constexpr int kTableBarRoom = 12;
  // How far a wide table is scrolled sideways (0 at rest), and how far it
  // can be; 0 and 0 for a table that fits. `table` is one of the
  // document's tables.
  [[nodiscard]] static qreal tableOffset(const QTextTable* table);
  [[nodiscard]] static qreal tableOverflow(const QTextTable* table);
  void setTableOffset(QTextTable* table, qreal offset);
  // Width of a block quote's bar, in pixels.
  static constexpr int kQuoteBarWidth = 3;
  // What a block quote is shaded with: the muted colour at 15 % over the
  // pane's background. The surface colour would do in the dark palette but
  // is white on near-white in the light one, where the shading vanished.
  [[nodiscard]] static QColor quoteShade(const AppColors& colors);

 Q_SIGNALS:
  void renderedMarkdown();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void render();
  void paintQuotes(QPainter& painter, const QRect& exposed);
  // Lays every table out at the pane's width; one wider than that keeps
  // its width and scrolls on its own. The pane scrolls sideways only for
  // text outside the tables.
  void fitTables();
  void paintTableBars(QPainter& painter);
  // The wide table under a point of the viewport, and the track of a
  // table's bar in viewport coordinates.
  [[nodiscard]] QTextTable* wideTableAt(const QPointF& viewportPoint) const;
  [[nodiscard]] QRectF tableBarTrack(QTextTable* table) const;
  void dragTableBar(QTextTable* table, qreal viewportX);
  QPointer<QTextTable> draggedTable_;
  int fittedWidth_ = -1;
  bool fitting_ = false;
  bool refitted_ = false;
  QString markdown_;
  QColor surface_;
  quint64 generation_ = 0;
};

}  // namespace pellorin
