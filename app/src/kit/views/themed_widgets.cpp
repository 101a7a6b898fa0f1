#include "kit/views/themed_widgets.h"

#include <QEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <QVBoxLayout>

#include "kit/theme/app_theme.h"

namespace pellorin {
namespace {

// A layout that places its items left to right and wraps them.
class FlowLayout final : public QLayout {
 public:
  FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) { setContentsMargins(0, 0, 0, 0); }
  ~FlowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override { return items_.value(i); }
  QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, false);
  }
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override {
    QSize s;
    for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    return s;
  }

 private:
  int arrange(const QRect& rect, bool measureOnly) const {
    int x = rect.x(), y = rect.y(), lineHeight = 0;
    for (QLayoutItem* item : items_) {
      if (item->widget() && item->widget()->isHidden()) continue;
      const QSize hint = item->sizeHint();
      if (x + hint.width() > rect.right() + 1 && lineHeight > 0) {
        x = rect.x();
        y += lineHeight + spacing_;
        lineHeight = 0;
      }
      if (!measureOnly) item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width() + spacing_;
      lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
  }
  QList<QLayoutItem*> items_;
  int spacing_;
};

}  // namespace

QString cssColor(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QLabel* styledLabel(const QString& text, const char* textStyle, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // File names, found values, rule names and error messages go through
  // here: never guessed to be markup.
  label->setTextFormat(Qt::PlainText);
  if (textStyle && *textStyle) label->setProperty("textStyle", QString::fromLatin1(textStyle));
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

QPushButton* variantButton(const QString& text, const char* variant, const QString& objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setObjectName(objectName);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QToolButton* iconButton(IconKind glyph, const QString& tooltip, const QString& objectName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setIcon(appIcon(glyph, appColors(parent).text, 20));
  button->setIconSize(QSize(20, 20));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QFrame* card(const QString& objectName, int padding, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(objectName);
  frame->setProperty("card", true);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(10);
  return frame;
}

QLabel* glyphLabel(IconKind glyph, const QColor& color, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(appIconPixmap(glyph, color, size));
  label->setFixedSize(size, size);
  return label;
}

QWidget* wrapRow(const QList<QWidget*>& children, int spacing, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* flow = new FlowLayout(row, spacing);
  for (QWidget* child : children) flow->addWidget(child);
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return row;
}

MarkdownPane::MarkdownPane(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("markdownPane"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(12);
}

QString MarkdownPane::escapeLoneTags(const QString& markdown) {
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

// Fills `doc` with the Markdown in the theme's text sizes: body 14 (the
// document's default font) with line height 1.4, headings 22, 18 and 16
// semibold, code in the monospace face at 13 on the surface colour. Only
// headings and code get formats of their own, so a long plain text costs
// one pass over its blocks. Touches nothing but `doc`: runs on any thread.
// A document rendered on a worker. One nobody takes any more is deleted on
// the GUI thread. The future keeps its copy of the result for as long as it
// likes, so the pane takes the document out of it rather than sharing it.
struct DeleteLater {
  void operator()(QTextDocument* d) const { d->deleteLater(); }
};
using RenderedDocument = std::unique_ptr<QTextDocument, DeleteLater>;

void renderMarkdown(QTextDocument* doc, const QString& markdown, const MarkdownStyle& style) {
  doc->setDocumentMargin(12);
  doc->setDefaultFont(style.body);
  doc->setMarkdown(MarkdownPane::escapeLoneTags(markdown),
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
        cf.clearProperty(QTextFormat::FontPointSize);  // the importer's size would win over pixels
        cf.setProperty(QTextFormat::FontPixelSize, level == 1 ? 22 : level == 2 ? 18 : 16);
        cf.setFontWeight(QFont::DemiBold);
        cf.setProperty(QTextFormat::FontSizeAdjustment, 0);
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

void MarkdownPane::setMarkdownText(const QString& markdown) {
  if (markdown == markdown_ && !document()->isEmpty()) return;
  markdown_ = markdown;
  const quint64 generation = ++generation_;
  QFont body = document()->defaultFont();
  body.setPixelSize(14);
  const MarkdownStyle style{body, AppTheme::monoFamily(), appColors(this).surface};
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
    auto* doc = new QTextDocument;
    renderMarkdown(doc, markdown, style);
    doc->moveToThread(gui);
    return std::make_shared<RenderedDocument>(doc);
  }).then(this, [this, generation](const std::shared_ptr<RenderedDocument>& rendered) {
    if (generation != generation_) return;
    // Taken over, not copied: a copy would cost the GUI thread as much
    // again. Owned by the pane, so resources are asked of loadResource
    // (which loads nothing) rather than of the file system; setDocument
    // deletes the document it replaces, which the pane owns too.
    QTextDocument* doc = rendered->release();
    doc->setParent(this);
    setDocument(doc);
    moveCursor(QTextCursor::Start);
    Q_EMIT renderedMarkdown();
  });
}

QVariant MarkdownPane::loadResource(int, const QUrl&) { return {}; }

CodePane::CodePane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("codePane"));
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFont(AppTheme::font(TextStyle::code, parent));
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

}  // namespace pellorin
