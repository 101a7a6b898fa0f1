#include "kit/views/code_view.h"

#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "kit/theme/app_theme.h"

namespace pellorin {
namespace {

// The plain-text layout sets its lines edge to edge and ignores a block's
// line height. This one sets each block's lines kLineHeight times the
// font's size apart (a line height as style sheets mean it: 14 px text
// on a 19.6 px pitch; a multiple of the font's own, taller line gave
// about 24), never closer than the font's own line, the extra split above
// and below the glyphs. Every caller of the
// layout (painting, hit testing, the cursor) asks for a block's rectangle
// before it uses the block's lines, so the spacing is applied there: lines
// placed from their index, so asking again changes nothing.
class SpacedPlainTextLayout final : public QPlainTextDocumentLayout {
 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

  QRectF blockBoundingRect(const QTextBlock& block) const override {
    const QRectF plain = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0 || plain.isNull()) return plain;
    // What the plain layout adds below the last line (the document margin
    // of the last block), kept as it is.
    const qreal trailing = plain.bottom() - layout->boundingRect().bottom();
    qreal y = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
      QTextLine line = layout->lineAt(i);
      const qreal pitch = std::max(line.height(), CodeView::linePitch(document()->defaultFont()));
      line.setPosition(QPointF(line.position().x(), y + (pitch - line.height()) / 2));
      y += pitch;
    }
    return QRectF(plain.topLeft(), QSizeF(plain.width(), y + trailing));
  }
};

}  // namespace

qreal CodeView::linePitch(const QFont& font) { return QFontInfo(font).pixelSize() * kLineHeight; }

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("codePane"));
  auto* spaced = new QTextDocument(this);
  spaced->setDocumentLayout(new SpacedPlainTextLayout(spaced));
  setDocument(spaced);
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFont(AppTheme::font(TextStyle::code, parent));
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WordWrap);
}

}  // namespace pellorin
