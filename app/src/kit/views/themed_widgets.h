// Small building blocks the screens share: themed labels, buttons and cards
// (through the theme's style-sheet variants).
//
// GUI thread only.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <optional>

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
// A flat icon button with a tooltip (also its accessible name). Its icon is
// drawn in the text colour of the window it is shown in (followTheme).
[[nodiscard]] QToolButton* iconButton(IconKind glyph, const QString& tooltip, const QString& objectName,
                                      QWidget* parent = nullptr);
// A card frame (surface, border, radius 12) with a vertical layout of the
// given padding.
[[nodiscard]] QFrame* card(const QString& objectName, int padding = 16, QWidget* parent = nullptr);
// A wrapping row: children flow left to right and break onto new lines.
[[nodiscard]] QWidget* wrapRow(const QList<QWidget*>& children, int spacing = 8, QWidget* parent = nullptr);
// A label showing a glyph. A colour of the theme's palettes is followed
// into the theme the label is shown in (followTheme).
[[nodiscard]] QLabel* glyphLabel(IconKind glyph, const QColor& color, int size, QWidget* parent = nullptr);

// Which colour of the palette an icon is drawn in.
enum class IconTone { text, muted, accent, background, success, warning };
[[nodiscard]] QColor toneColor(const AppColors& colors, IconTone tone);
// The tone `color` is in either palette; none for any other colour.
[[nodiscard]] std::optional<IconTone> toneOf(const QColor& color);

// Draws `glyph` as the button's icon (or the label's pixmap) in `tone` of
// the theme of the window the widget is in, and draws it again whenever
// that changes: when the window changes theme, and when a widget built
// before it had a window (a page made and then pushed) joins one. A view
// that sets another icon on the widget later takes it over for good.
void followTheme(QAbstractButton* button, IconKind glyph, IconTone tone, int size);
void followTheme(QLabel* label, IconKind glyph, IconTone tone, int size);
// Writes `color` as a CSS rgba() value.
[[nodiscard]] QString cssColor(const QColor& color);

}  // namespace pellorin
