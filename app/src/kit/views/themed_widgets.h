// Small building blocks the screens share: themed labels, buttons and cards
// (through the theme's style-sheet variants).
//
// GUI thread only.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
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

}  // namespace pellorin
