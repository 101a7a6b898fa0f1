#include "kit/views/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "shared/text/inert_text_document.h"

namespace pellorin {

MarkdownView::MarkdownView(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("markdownPane"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  // Never inside a word: Qt's default for rich text breaks a word that does
  // not fit anywhere, so table columns showed "custom/er" and "[PHONE/_1]".
  setWordWrapMode(QTextOption::WordWrap);
  document()->setDocumentMargin(12);
}

QString MarkdownView::escapeLoneTags(const QString& markdown) {
  static const QRegularExpression loneTag(QStringLiteral("^<(/?[a-zA-Z_][a-zA-Z0-9_-]*)>$"),
                                          QRegularExpression::MultilineOption);
  QString out = markdown;
  out.replace(loneTag, QStringLiteral("&lt;\\1&gt;"));
  return out;
}

namespace {

// A line that opens or closes a fenced code block: up to three spaces, then
// three or more backticks or tildes. `fence` gets the run.
bool isFenceLine(const QString& line, QString* fence) {
  qsizetype i = 0;
  while (i < line.size() && i < 3 && line.at(i) == QLatin1Char(' ')) ++i;
  if (i >= line.size()) return false;
  const QChar mark = line.at(i);
  if (mark != QLatin1Char('`') && mark != QLatin1Char('~')) return false;
  qsizetype run = 0;
  while (i + run < line.size() && line.at(i + run) == mark) ++run;
  if (run < 3) return false;
  if (fence != nullptr) *fence = QString(run, mark);
  return true;
}

// The delimiter row under a table's header ("|---|:--:|", "--- | ---").
bool isTableDelimiter(const QString& line) {
  static const QRegularExpression delimiter(
      QStringLiteral("^\\s*\\|?\\s*:?-+:?\\s*(\\|\\s*:?-+:?\\s*)*\\|?\\s*$"));
  return line.contains(QLatin1Char('|')) && delimiter.match(line).hasMatch();
}

// A line that opens a list item: "- ", "* ", "+ ", "1. " or "1) ".
bool isListItemLine(const QString& line) {
  static const QRegularExpression item(QStringLiteral("^\\s{0,3}([-+*]|\\d{1,9}[.)])(\\s|$)"));
  return item.match(line).hasMatch();
}

}  // namespace

QString MarkdownView::keepLineBreaks(const QString& markdown) {
  QStringList lines = markdown.split(QLatin1Char('\n'));
  // A line of a Windows text keeps its carriage return last.
  auto body = [](const QString& line) { return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line; };
  auto blank = [&](const QString& line) { return body(line).trimmed().isEmpty(); };
  QString openFence;
  bool inTable = false;
  // Qt's importer turns a hard break into a new block, and inside a list
  // that block becomes an item of its own (a wrapped item would show as
  // two numbered ones): the lines of a list item stay joined.
  bool inListItem = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = body(lines.at(i));
    QString fence;
    if (!openFence.isEmpty()) {
      if (isFenceLine(line, &fence) && fence.at(0) == openFence.at(0) && fence.size() >= openFence.size() &&
          line.trimmed() == fence) {
        openFence.clear();
      }
      continue;
    }
    if (isFenceLine(line, &fence)) {
      openFence = fence;
      continue;
    }
    if (blank(line)) {
      inTable = false;
      continue;
    }
    static const QRegularExpression heading(QStringLiteral("^\\s{0,3}#{1,6}(\\s|$)"));
    if (isListItemLine(line)) {
      inListItem = true;
    } else if (heading.match(line).hasMatch() ||
               (i > 0 && blank(lines.at(i - 1)) && !line.startsWith(QLatin1Char(' ')) &&
                !line.startsWith(QLatin1Char('\t')))) {
      inListItem = false;  // a heading or a paragraph of its own after the list
    }
    if (!inTable && i + 1 < lines.size() && line.contains(QLatin1Char('|')) && isTableDelimiter(body(lines.at(i + 1)))) {
      inTable = true;
    }
    if (inTable || inListItem || i + 1 >= lines.size() || blank(lines.at(i + 1))) continue;
    // A trailing backslash is already a hard break; two spaces after it
    // would make it a literal backslash.
    if (line.endsWith(QLatin1Char('\\')) || line.endsWith(QStringLiteral("  "))) continue;
    lines[i].insert(line.size(), QStringLiteral("  "));
  }
  return lines.join(QLatin1Char('\n'));
}

namespace {

// Lines are set this many times their text's size apart.
constexpr double kLineHeight = 1.4;

// A block quote's text starts this far right of its bar (per level), and
// keeps this far from the shaded box's right edge.
constexpr int kQuoteIndent = 16;
constexpr int kQuotePadding = 10;

// What the rendering needs of the theme, read on the GUI thread.
struct MarkdownStyle {
  QFont body;
  QString mono;
  QColor surface;
};

// A document rendered on a worker. One nobody takes any more is deleted on
// the GUI thread. The future keeps its copy of the result for as long as it
// likes, so the pane takes the document out of it rather than sharing it.
struct DeleteLater {
  void operator()(QTextDocument* d) const { d->deleteLater(); }
};
using RenderedDocument = std::unique_ptr<QTextDocument, DeleteLater>;

// Fills `doc` with the Markdown in the theme's text sizes: body 14 (the
// document's default font) with line height 1.4, headings 22, 18 and 16
// semibold, code in the monospace face at 13 on the surface colour. Only
// headings and code get formats of their own, so a long plain text costs
// one pass over its blocks. Touches nothing but `doc`: runs on any thread.
void renderMarkdown(QTextDocument* doc, const QString& markdown, const MarkdownStyle& style) {
  doc->setDocumentMargin(12);
  doc->setDefaultFont(style.body);
  QTextOption wrapping = doc->defaultTextOption();
  wrapping.setWrapMode(QTextOption::WordWrap);
  doc->setDefaultTextOption(wrapping);
  doc->setMarkdown(MarkdownView::keepLineBreaks(MarkdownView::escapeLoneTags(markdown)),
                   QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                   QTextDocument::MarkdownNoHTML));
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat bf = block.blockFormat();
    const int level = bf.headingLevel();
    const bool codeBlock = bf.hasProperty(QTextFormat::BlockCodeFence) || bf.nonBreakableLines();
    // Line height 1.4 as style sheets mean it: the lines 1.4 times the
    // text's size apart (19.6 px for the body). A proportional height is a
    // multiple of the font's own, taller line and set the body 28 px apart.
    const int size = level == 1 ? 22 : level == 2 ? 18 : level > 0 ? 16 : codeBlock ? 13 : style.body.pixelSize();
    bf.setLineHeight(size * kLineHeight, QTextBlockFormat::FixedHeight);
    if (level > 0) bf.setTopMargin(level == 1 ? 12 : 10);
    if (codeBlock) bf.setBackground(style.surface);
    if (const int quote = bf.intProperty(QTextFormat::BlockQuoteLevel); quote > 0) {
      // The shading and the bar are painted by the pane (paintQuotes); the
      // text keeps clear of the bar, and the importer's wide right margin
      // would only narrow the shaded box.
      bf.setLeftMargin(kQuoteIndent * quote);
      bf.setRightMargin(kQuotePadding);
      // Room for the shading above and below, clear of the blocks around.
      bf.setTopMargin(std::max<qreal>(bf.topMargin(), kQuotePadding + 4));
      bf.setBottomMargin(std::max<qreal>(bf.bottomMargin(), kQuotePadding + 4));
    }
    cursor.setPosition(block.position());
    cursor.setBlockFormat(bf);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QTextCharFormat cf = fragment.charFormat();
      const bool code = codeBlock || cf.fontFixedPitch();
      if (level > 0) {
        // The importer's point size and its relative enlargement would both
        // win over pixels: any size adjustment, even 0, makes the document
        // scale its default font instead.
        cf.clearProperty(QTextFormat::FontPointSize);
        cf.clearProperty(QTextFormat::FontSizeAdjustment);
        cf.setProperty(QTextFormat::FontPixelSize, level == 1 ? 22 : level == 2 ? 18 : 16);
        cf.setFontWeight(QFont::DemiBold);
      } else if (code) {
        cf.setFontFamilies({style.mono});
        cf.clearProperty(QTextFormat::FontPointSize);
        cf.setProperty(QTextFormat::FontPixelSize, 13);
        cf.setBackground(style.surface);
      } else {
        continue;
      }
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(cf);
    }
  }
  // Tables: the importer leaves the first header cell in the body's weight
  // (its bold reaches only the cells after it), and a cell whose block got
  // the taller line above sits lower than its neighbours. Every header cell
  // is made bold and every cell's text starts at the cell's top.
  for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    const int headerRows = std::max(1, table->format().headerRowCount());
    for (int row = 0; row < table->rows(); ++row) {
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        if (!cell.isValid()) continue;
        QTextCharFormat cellFormat = cell.format();
        cellFormat.setVerticalAlignment(QTextCharFormat::AlignTop);
        cell.setFormat(cellFormat);
        if (row >= headerRows) continue;
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        text.mergeCharFormat(bold);
      }
    }
  }
  cursor.endEditBlock();
}

}  // namespace

void MarkdownView::setMarkdownText(const QString& markdown) {
  if (markdown == markdown_ && !document()->isEmpty()) return;
  markdown_ = markdown;
  render();
}

void MarkdownView::changeEvent(QEvent* event) {
  QTextBrowser::changeEvent(event);
  // Code is drawn on the theme's surface colour, which the rendered
  // document holds: a view that changes theme (or is first placed in a
  // window of the other one) renders its text again. A text past the limit
  // is plain and has nothing to redraw.
  const bool restyled = event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange;
  if (restyled && !markdown_.isEmpty() && markdown_.size() <= kMarkdownLimit && appColors(this).surface != surface_) {
    render();
  }
}

void MarkdownView::paintEvent(QPaintEvent* event) {
  {
    // Under the text: the text is drawn over the shading.
    QPainter painter(viewport());
    paintQuotes(painter, event->rect());
  }
  QTextBrowser::paintEvent(event);
  QPainter painter(viewport());
  paintTableBars(painter);
}

namespace {

// A wide table's scroll state, kept in its own format so that it goes with
// the table: a new text (a new document) starts every table at rest.
constexpr int kTableOverflow = QTextFormat::UserProperty + 1;
constexpr int kTableOffset = QTextFormat::UserProperty + 2;
// Pixels a wheel notch moves a table sideways.
constexpr qreal kTableWheelStep = 48;

QList<QTextTable*> tablesOf(QTextDocument* doc) {
  QList<QTextTable*> tables;
  for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.append(table);
  }
  return tables;
}

}  // namespace

qreal MarkdownView::tableOffset(const QTextTable* table) { return table->format().doubleProperty(kTableOffset); }

qreal MarkdownView::tableOverflow(const QTextTable* table) { return table->format().doubleProperty(kTableOverflow); }

void MarkdownView::setTableOffset(QTextTable* table, qreal offset) {
  QTextTableFormat format = table->format();
  const qreal overflow = format.doubleProperty(kTableOverflow);
  offset = std::clamp(offset, 0.0, overflow);
  if (offset == format.doubleProperty(kTableOffset)) return;
  // Laid out further left by the offset, at the width it was fitted to:
  // the columns keep their widths, and only the table moves.
  format.setProperty(kTableOffset, offset);
  format.setLeftMargin(-offset);
  table->setFormat(format);
  viewport()->update();
}

void MarkdownView::fitTables() {
  const int width = viewport()->width();
  if (fitting_ || width == fittedWidth_) return;
  const QList<QTextTable*> tables = tablesOf(document());
  fitting_ = true;
  fittedWidth_ = width;
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  const qreal available = width - 2 * document()->documentMargin();
  for (QTextTable* table : tables) {
    // At rest first: the width it takes at the pane's width, its columns as
    // narrow as their longest words.
    QTextTableFormat format = table->format();
    const qreal offset = format.doubleProperty(kTableOffset);
    format.clearProperty(QTextFormat::FrameWidth);
    format.clearProperty(kTableOverflow);
    format.clearProperty(kTableOffset);
    format.setLeftMargin(0);
    table->setFormat(format);
    const qreal natural = layout->frameBoundingRect(table).width();
    if (natural <= available + 0.5) continue;
    format.setWidth(QTextLength(QTextLength::FixedLength, natural));
    format.setProperty(kTableOverflow, natural - available);
    format.setBottomMargin(std::max<qreal>(format.bottomMargin(), kTableBarRoom));
    table->setFormat(format);
    setTableOffset(table, offset);
  }
  // Text outside the tables that cannot wrap (a code block, one very long
  // token) still needs the pane's own sideways scroll; without any, the
  // pane has none, so a wide table no longer moves the text with it.
  bool wideText = false;
  for (QTextBlock block = document()->begin(); block.isValid() && !wideText; block = block.next()) {
    if (document()->frameAt(block.position()) != document()->rootFrame() || block.layout() == nullptr) continue;
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount() && !wideText; ++i) {
      wideText = lines->lineAt(i).naturalTextWidth() > available + 1;
    }
  }
  setHorizontalScrollBarPolicy(wideText ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  fitting_ = false;
  viewport()->update();
  // A scroll bar that came or went with the new layout changed the width
  // once more: fitted again for it, once (a bar that comes and goes with
  // every fit must not keep this going).
  if (viewport()->width() != fittedWidth_ && !refitted_) {
    refitted_ = true;
    fitTables();
    refitted_ = false;
  }
}

void MarkdownView::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  fitTables();
}

QTextTable* MarkdownView::wideTableAt(const QPointF& viewportPoint) const {
  const QPointF at = viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextTable* table : tablesOf(document())) {
    if (tableOverflow(table) <= 0) continue;
    if (layout->frameBoundingRect(table).contains(at)) return table;
  }
  return nullptr;
}

QRectF MarkdownView::tableBarTrack(QTextTable* table) const {
  const QRectF r = document()->documentLayout()->frameBoundingRect(table);
  const qreal margin = document()->documentMargin();
  const qreal available = viewport()->width() - 2 * margin;
  // Across the pane's width (the part of the table in view), in the room
  // left under the table.
  return QRectF(margin, r.bottom() - kTableBarRoom + 3, available, 6)
      .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void MarkdownView::paintTableBars(QPainter& painter) {
  const AppColors& colors = appColors(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (QTextTable* table : tablesOf(document())) {
    const qreal overflow = tableOverflow(table);
    if (overflow <= 0) continue;
    const QRectF track = tableBarTrack(table);
    if (!track.intersects(viewport()->rect())) continue;
    const qreal thumbWidth = std::max<qreal>(24, track.width() * track.width() / (track.width() + overflow));
    const qreal thumbX = track.left() + (track.width() - thumbWidth) * tableOffset(table) / overflow;
    painter.setBrush(AppColors::withOpacity(colors.muted, 0.15));
    painter.drawRoundedRect(track, 3, 3);
    painter.setBrush(AppColors::withOpacity(colors.muted, 0.55));
    painter.drawRoundedRect(QRectF(thumbX, track.top(), thumbWidth, track.height()), 3, 3);
  }
}

void MarkdownView::dragTableBar(QTextTable* table, qreal viewportX) {
  const QRectF track = tableBarTrack(table);
  const qreal share = track.width() > 0 ? (viewportX - track.left()) / track.width() : 0;
  setTableOffset(table, std::clamp(share, 0.0, 1.0) * tableOverflow(table));
}

void MarkdownView::wheelEvent(QWheelEvent* event) {
  // Sideways over a wide table: that table moves, nothing else. Shift turns
  // a plain wheel sideways, as elsewhere on the desktop.
  QTextTable* table = wideTableAt(event->position());
  const QPoint delta = event->angleDelta();
  const int sideways = delta.x() != 0 ? delta.x() : (event->modifiers() & Qt::ShiftModifier) ? delta.y() : 0;
  if (table == nullptr || sideways == 0) return QTextBrowser::wheelEvent(event);
  setTableOffset(table, tableOffset(table) - sideways / 120.0 * kTableWheelStep);
  event->accept();
}

void MarkdownView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    for (QTextTable* table : tablesOf(document())) {
      if (tableOverflow(table) <= 0 || !tableBarTrack(table).adjusted(0, -3, 0, 3).contains(event->position())) continue;
      draggedTable_ = table;
      dragTableBar(table, event->position().x());
      event->accept();
      return;
    }
  }
  QTextBrowser::mousePressEvent(event);
}

void MarkdownView::mouseMoveEvent(QMouseEvent* event) {
  if (draggedTable_) {
    dragTableBar(draggedTable_, event->position().x());
    event->accept();
    return;
  }
  QTextBrowser::mouseMoveEvent(event);
}

void MarkdownView::mouseReleaseEvent(QMouseEvent* event) {
  if (draggedTable_) {
    draggedTable_ = nullptr;
    event->accept();
    return;
  }
  QTextBrowser::mouseReleaseEvent(event);
}

QColor MarkdownView::quoteShade(const AppColors& colors) {
  constexpr double kOpacity = 0.15;
  const QColor& over = colors.background;
  const QColor& tint = colors.muted;
  return QColor::fromRgbF(over.redF() + (tint.redF() - over.redF()) * kOpacity,
                          over.greenF() + (tint.greenF() - over.greenF()) * kOpacity,
                          over.blueF() + (tint.blueF() - over.blueF()) * kOpacity);
}

void MarkdownView::paintQuotes(QPainter& painter, const QRect& exposed) {
  QTextDocument* doc = document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const qreal margin = doc->documentMargin();
  const qreal right = std::max<qreal>(doc->size().width(), viewport()->width()) - margin;
  const AppColors& colors = appColors(this);
  // Consecutive quoted blocks make one box; only the blocks in view are
  // looked at, so a long document costs nothing more.
  QRectF box;
  int boxLevel = 0;
  auto flush = [&] {
    if (box.isNull()) return;
    const QRectF shaded = box.adjusted(0, -kQuotePadding / 2.0 - 2, 0, kQuotePadding / 2.0 + 2).translated(offset);
    painter.fillRect(shaded, quoteShade(colors));
    painter.fillRect(QRectF(shaded.left(), shaded.top(), kQuoteBarWidth, shaded.height()), colors.accent);
    box = QRectF();
    boxLevel = 0;
  };
  QTextBlock block = cursorForPosition(QPoint(0, 0)).block();
  // A quote that begins above the view still shades its visible part.
  while (block.isValid() && block.previous().isValid() &&
         block.previous().blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0) {
    block = block.previous();
  }
  for (; block.isValid(); block = block.next()) {
    const QRectF r = layout->blockBoundingRect(block);
    const int level = block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel);
    if (level <= 0) {
      flush();
      if (r.top() + offset.y() > exposed.bottom()) break;
      continue;
    }
    const qreal left = margin + kQuoteIndent * (level - 1);
    const QRectF part(QPointF(left, r.top()), QPointF(right, r.bottom()));
    if (box.isNull() || level != boxLevel) {
      flush();
      box = part;
      boxLevel = level;
    } else {
      box = box.united(part);
    }
  }
  flush();
}

void MarkdownView::render() {
  const QString& markdown = markdown_;
  const quint64 generation = ++generation_;
  QFont body = document()->defaultFont();
  body.setPixelSize(14);
  surface_ = appColors(this).surface;
  const MarkdownStyle style{body, AppTheme::monoFamily(), surface_};
  fittedWidth_ = -1;
  if (markdown.size() <= kRenderAtOnce) {
    renderMarkdown(document(), markdown, style);
    moveCursor(QTextCursor::Start);
    fitTables();
    return;
  }
  // Qt's Markdown importer takes time quadratic in a paragraph's length,
  // and laying out a document that is being filled costs as much again, so
  // a longer text is shown as it is at once and its rendered form, built
  // in a document of its own on a worker, takes its place when ready.
  document()->setDefaultFont(body);
  document()->setPlainText(markdown);
  moveCursor(QTextCursor::Start);
  if (markdown.size() > kMarkdownLimit) return;
  QThread* gui = thread();
  QtConcurrent::run([markdown, style, gui] {
    auto* doc = new InertTextDocument;
    renderMarkdown(doc, markdown, style);
    doc->moveToThread(gui);
    return std::make_shared<RenderedDocument>(doc);
  }).then(this, [this, generation](const std::shared_ptr<RenderedDocument>& rendered) {
    if (generation != generation_) return;
    // Taken over, not copied: a copy would cost the GUI thread as much
    // again. Owned by the pane; setDocument deletes the document it
    // replaces, which the pane owns too.
    QTextDocument* doc = rendered->release();
    doc->setParent(this);
    setDocument(doc);
    moveCursor(QTextCursor::Start);
    fittedWidth_ = -1;
    fitTables();
    Q_EMIT renderedMarkdown();
  });
}

// An empty answer would make Qt open the named path itself: the document
// decides what is named, so every name gets the same blank resource.
QVariant MarkdownView::loadResource(int type, const QUrl&) { return inertResource(type); }

}  // namespace pellorin
