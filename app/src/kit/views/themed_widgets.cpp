/*
 * Helpers that build themed widgets: plain-text labels, variant and icon buttons, cards, icon
 * labels and wrapping rows. An icon that follows the theme gets a ThemedGlyph child, which redraws
 * the glyph from the widget's current AppColors when the widget is polished, re-parented, shown or
 * restyled, or gets a new palette. It withdraws once the widget shows an icon it did not set.
 * toneOf maps a fixed colour back to a tone so glyphLabel can let it follow the theme. FlowLayout
 * backs wrapRow.
 */
#include "kit/views/themed_widgets.h"

#include <QEvent>
#include <QLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/theme/app_theme.h"

namespace pellorin {
namespace {

// A layout that places its items left to right and wraps them.
class FlowLayout final : public QLayout {
 public:
  FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) { setContentsMargins(0, 0, 0, 0); }
  // The layout owns its items; takeAt returns nullptr once none remain, which ends the loop.
  ~FlowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override { return items_.value(i); }
  QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
  // Items keep their hinted sizes; height-for-width lets the parent give the row the lines it
  // needs.
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, false);
  }
  // The widest and tallest single item: the least a wrapped row can shrink to, one item per line.
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override {
    QSize s;
    for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    return s;
  }

 private:
  // Places the visible items left to right and returns the height used. Width 100, spacing 8,
  // items 60 wide: the first goes at x 0, x becomes 68, and 68 + 60 passes 100, so the second
  // starts a new line. lineHeight > 0 keeps a line's first item from wrapping even when it is
  // wider than the rect, which would leave an empty line.
  int arrange(const QRect& rect, bool measureOnly) const {
    int x = rect.x(), y = rect.y(), lineHeight = 0;
    for (QLayoutItem* item : items_) {
      // Hidden widgets take no space.
      if (item->widget() && item->widget()->isHidden()) continue;
      const QSize hint = item->sizeHint();
      if (x + hint.width() > rect.right() + 1 && lineHeight > 0) {
        x = rect.x();
        y += lineHeight + spacing_;
        lineHeight = 0;
      }
      // heightForWidth runs the same walk without moving any items.
      if (!measureOnly) item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width() + spacing_;
      lineHeight = std::max(lineHeight, hint.height());
    }
    // Measured from the rect's top; with no visible items it is 0.
    return y + lineHeight - rect.y();
  }
  QList<QLayoutItem*> items_;
  int spacing_;
};

// Keeps one widget's glyph in the colours of its window's theme. Lives as
// the widget's child; gone once another icon replaced its own.
class ThemedGlyph final : public QObject {
 public:
  // As the widget's child it is deleted with the widget; it draws once at once.
  ThemedGlyph(QWidget* widget, IconKind glyph, IconTone tone, int size)
      : QObject(widget), widget_(widget), glyph_(glyph), tone_(tone), size_(size) {
    widget->installEventFilter(this);
    draw();
  }

 protected:
  // Redraws only when the widget resolves to a different AppColors object than the one last drawn
  // with, compared by address. Returning false lets the widget still handle every event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_) {
      switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::Show:
          if (&appColors(widget_) != drawnWith_) draw();
          break;
        default:
          break;
      }
    }
    return false;
  }

 private:
  // The key of what the widget shows now; 0 for nothing.
  qint64 shownKey() const {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) return button->icon().cacheKey();
    if (auto* label = qobject_cast<QLabel*>(widget_)) return label->pixmap().cacheKey();
    return 0;
  }

  void draw() {
    // The first call has drawnWith_ null and always draws; later, a key other than drawnKey_ means
    // another icon replaced ours. deleteLater is used because this runs inside its own event
    // filter.
    if (drawnWith_ != nullptr && shownKey() != drawnKey_) {
      // Someone else's icon now: theirs to keep in colour.
      widget_->removeEventFilter(this);
      deleteLater();
      return;
    }
    drawnWith_ = &appColors(widget_);
    const QColor color = toneColor(*drawnWith_, tone_);
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
      button->setIcon(appIcon(glyph_, color, size_));
    } else if (auto* label = qobject_cast<QLabel*>(widget_)) {
      label->setPixmap(appIconPixmap(glyph_, color, size_));
    }
    // The key is taken after setting the icon, so the next check compares against what this object
    // drew.
    drawnKey_ = shownKey();
  }

  QWidget* widget_;
  IconKind glyph_;
  IconTone tone_;
  int size_;
  const AppColors* drawnWith_ = nullptr;
  qint64 drawnKey_ = 0;
};

}  // namespace

QColor toneColor(const AppColors& colors, IconTone tone) {
  switch (tone) {
    case IconTone::text:
      return colors.text;
    case IconTone::muted:
      return colors.muted;
    case IconTone::accent:
      return colors.accent;
    case IconTone::background:
      return colors.background;
    case IconTone::success:
      return colors.success;
    case IconTone::warning:
      return colors.warning;
  }
  // Reached only for a value outside the listed tones.
  return colors.text;
}

// Searches the light palette, then the dark one, each in the listed tone order; the first match
// wins, and a colour in neither gives nullopt.
std::optional<IconTone> toneOf(const QColor& color) {
  for (const Brightness b : {Brightness::light, Brightness::dark}) {
    const AppColors& colors = AppColors::of(b);
    for (const IconTone tone : {IconTone::text, IconTone::muted, IconTone::accent, IconTone::background,
                                IconTone::success, IconTone::warning}) {
      if (toneColor(colors, tone) == color) return tone;
    }
  }
  return std::nullopt;
}

void followTheme(QAbstractButton* button, IconKind glyph, IconTone tone, int size) {
  new ThemedGlyph(button, glyph, tone, size);
}

void followTheme(QLabel* label, IconKind glyph, IconTone tone, int size) { new ThemedGlyph(label, glyph, tone, size); }

QString cssColor(const QColor& c) {
  // Channels as 0–255 integers and alpha as a fraction with three decimals: alpha 51 prints 0.200.
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QLabel* styledLabel(const QString& text, const char* textStyle, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // File names, found values, rule names and error messages go through
  // here: never guessed to be markup.
  label->setTextFormat(Qt::PlainText);
  // A null or empty textStyle leaves the property unset.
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
  // The tool tip doubles as the accessible name, since the button shows only an icon.
  button->setAccessibleName(tooltip);
  button->setIconSize(QSize(20, 20));
  followTheme(button, glyph, IconTone::text, 20);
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
  // A colour that matches a palette tone follows the theme; any other colour is drawn once and
  // stays fixed.
  if (const std::optional<IconTone> tone = toneOf(color)) {
    followTheme(label, glyph, *tone, size);
  } else {
    label->setPixmap(appIconPixmap(glyph, color, size));
  }
  label->setFixedSize(size, size);
  return label;
}

QWidget* wrapRow(const QList<QWidget*>& children, int spacing, QWidget* parent) {
  auto* row = new QWidget(parent);
  // Built with row as its parent, the flow becomes row's layout.
  auto* flow = new FlowLayout(row, spacing);
  for (QWidget* child : children) flow->addWidget(child);
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return row;
}

}  // namespace pellorin
