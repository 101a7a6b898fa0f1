#include "kit/views/markdown_view.h"

#include <QEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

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
  doc->setMarkdown(MarkdownView::escapeLoneTags(markdown),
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
