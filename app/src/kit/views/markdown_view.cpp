#include "kit/views/markdown_view.h"

#include <QEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/pane_style.h"

namespace pellorin {

QString MarkdownView::escapeTagLines(const QString& markdown) {
  static const QRegularExpression tagLine(QStringLiteral("^<(/?[a-zA-Z_][a-zA-Z0-9_-]*)>$"),
                                          QRegularExpression::MultilineOption);
  QString out = markdown;
  out.replace(tagLine, QStringLiteral("&lt;\\1&gt;"));
  return out;
}

MarkdownView::MarkdownView(const QString& markdown, QWidget* parent)
    : QFrame(parent), browser_(new QTextBrowser(this)), markdown_(markdown) {
  setObjectName(QStringLiteral("markdownView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(browser_);
  browser_->setObjectName(QStringLiteral("markdownViewText"));
  browser_->setOpenLinks(false);  // a link in a document opens nothing by itself
  browser_->setFrameShape(QFrame::NoFrame);
  // Words stay whole, also in the narrow cells of a wide table; a table
  // wider than the pane scrolls sideways instead.
  browser_->setWordWrapMode(QTextOption::WordWrap);
  browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  browser_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  render();
}

void MarkdownView::setMarkdown(const QString& markdown) {
  markdown_ = markdown;
  render();
}

void MarkdownView::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) render();
}

void MarkdownView::render() {
  const QString sheet = paneStyleSheet(this, "markdownView");
  if (styleSheet() != sheet) setStyleSheet(sheet);
  const AppColors& c = appColors(this);
  const double scale = AppTheme::textScaleOf(this);
  QTextDocument* doc = browser_->document();
  doc->setDefaultFont(AppTheme::font(TextStyle::bodyMedium, scale));
  // HTML inside a document is shown as text, never interpreted: the text
  // comes from the user's files and must look exactly as it will be pasted.
  doc->setMarkdown(escapeTagLines(markdown_),
                   QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));

  const QFont mono = AppTheme::font(TextStyle::code, scale);
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    QTextCursor cursor(block);
    QTextBlockFormat bf = block.blockFormat();
    bf.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
    QTextCharFormat cf;
    cf.setForeground(c.text);
    const int level = bf.headingLevel();
    if (level > 0) {
      bf.setTopMargin(level == 1 ? 14 : 10);
    }
    bf.setBottomMargin(6);
    const bool codeBlock = bf.hasProperty(QTextFormat::BlockCodeFence) || bf.hasProperty(QTextFormat::BlockCodeLanguage) ||
                           block.charFormat().fontFixedPitch();
    if (codeBlock || bf.hasProperty(QTextFormat::BlockQuoteLevel)) bf.setBackground(c.surface);
    if (bf.hasProperty(QTextFormat::BlockQuoteLevel)) bf.setLeftMargin(16);
    cursor.setBlockFormat(bf);
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    if (level > 0) {
      // A fresh format: the importer's relative enlargement of headings
      // would otherwise stay on top of the sizes (22, 18, 16).
      QTextCharFormat heading;
      QFont f = AppTheme::font(TextStyle::bodyMedium, scale);
      f.setPixelSize(static_cast<int>((level == 1 ? 22 : level == 2 ? 18 : 16) * scale));
      f.setWeight(QFont::DemiBold);
      heading.setFont(f, QTextCharFormat::FontPropertiesAll);
      heading.setForeground(c.text);
      cursor.setCharFormat(heading);
      cursor.setBlockCharFormat(heading);
      continue;
    }
    cursor.mergeCharFormat(cf);
    // Inline code keeps its monospace face, on the surface colour.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.charFormat().fontFixedPitch()) continue;
      QTextCursor fc(doc);
      fc.setPosition(frag.position());
      fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
      QTextCharFormat code;
      code.setFont(mono, QTextCharFormat::FontPropertiesAll);
      code.setBackground(c.surface);
      fc.mergeCharFormat(code);
    }
  }
}

}  // namespace pellorin
