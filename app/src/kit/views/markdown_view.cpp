#include "kit/views/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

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
    bf.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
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
    painter.fillRect(shaded, colors.surface);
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
  if (markdown.size() <= kRenderAtOnce) {
    renderMarkdown(document(), markdown, style);
    moveCursor(QTextCursor::Start);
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
    Q_EMIT renderedMarkdown();
  });
}

// An empty answer would make Qt open the named path itself: the document
// decides what is named, so every name gets the same blank resource.
QVariant MarkdownView::loadResource(int type, const QUrl&) { return inertResource(type); }

}  // namespace pellorin
