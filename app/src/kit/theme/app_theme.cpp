#include "kit/theme/app_theme.h"

#include "kit/button_enter_key.h"
#include "kit/theme/app_style.h"

#include <QFontDatabase>
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pellorin {
namespace {

QString rgba(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString rgbaAt(QColor c, double opacity) { return rgba(AppColors::withOpacity(c, opacity)); }

int px(double size, double scale) { return static_cast<int>(std::lround(size * scale)); }

}  // namespace

double AppTheme::limitTextScale(std::optional<double> systemScale) {
  if (!systemScale.has_value() || !std::isfinite(*systemScale) || *systemScale <= 0) return 1.0;
  return std::min(*systemScale, kMaxTextScale);
}

std::optional<double> AppTheme::systemTextScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return screen->logicalDotsPerInch() / 96.0;
}

QPalette AppTheme::palette(Brightness brightness) {
  const AppColors& c = AppColors::of(brightness);
  QPalette p;
  p.setColor(QPalette::Window, c.background);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.surface);
  p.setColor(QPalette::AlternateBase, c.background);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::PlaceholderText, c.muted);
  p.setColor(QPalette::Button, c.surface);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::BrightText, c.warning);
  p.setColor(QPalette::Highlight, c.accent);
  p.setColor(QPalette::HighlightedText, c.background);
  p.setColor(QPalette::Link, c.accent);
  p.setColor(QPalette::ToolTipBase, c.surface);
  p.setColor(QPalette::ToolTipText, c.text);
  p.setColor(QPalette::Light, c.surface.lighter(120));
  p.setColor(QPalette::Midlight, c.surface);
  p.setColor(QPalette::Mid, c.muted);
  p.setColor(QPalette::Dark, c.muted.darker(130));
  p.setColor(QPalette::Shadow, QColor(0, 0, 0, 80));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, AppColors::withOpacity(c.muted, 0.7));
  }
  return p;
}

QString AppTheme::sansFamily() {
  // The desktop's own UI font: on Debian this is DejaVu Sans unless the user chose another.
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString AppTheme::monoFamily() { return QFontDatabase::systemFont(QFontDatabase::FixedFont).family(); }

int AppTheme::pixelSize(TextStyle style, double textScale) {
  switch (style) {
    case TextStyle::appBarTitle:
      return px(20, textScale);
    case TextStyle::headlineSmall:
      return px(22, textScale);
    case TextStyle::titleMedium:
      return px(16, textScale);
    case TextStyle::bodyMedium:
      return px(14, textScale);
    case TextStyle::bodySmall:
    case TextStyle::label:
      return px(12, textScale);
    case TextStyle::caption:
      return px(11, textScale);
    case TextStyle::code:
      return px(13, textScale);
  }
  return px(14, textScale);
}

QFont AppTheme::font(TextStyle style, double textScale) {
  QFont f(style == TextStyle::code ? monoFamily() : sansFamily());
  f.setPixelSize(pixelSize(style, textScale));
  switch (style) {
    case TextStyle::appBarTitle:
      f.setWeight(QFont::Bold);
      f.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
      break;
    case TextStyle::headlineSmall:
      f.setWeight(QFont::Bold);
      f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
      break;
    case TextStyle::titleMedium:
    case TextStyle::label:
    case TextStyle::caption:
      f.setWeight(QFont::DemiBold);
      break;
    default:
      break;
  }
  return f;
}

double AppTheme::textScaleOf(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  const QVariant v = window != nullptr ? window->property(kTextScaleProperty) : QVariant();
  return v.isValid() ? v.toDouble() : 1.0;
}

QFont AppTheme::font(TextStyle style, const QWidget* widget) { return font(style, textScaleOf(widget)); }

QFont AppTheme::scaled(QFont font, double factor) {
  // A pixel-sized font reports no point size (-1): scaling that would ask
  // for a size <= 0, which Qt refuses with a warning.
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, px(font.pixelSize(), factor)));
  } else if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  }
  return font;
}

// Variants the style sheet knows (dynamic properties on the controls):
//   QPushButton  variant=filled|outlined|text|chip   (chip: checkable pill)
//   QFrame       card=true                            cards
//   QLabel       textStyle=headlineSmall|bodySmall|muted|appBarTitle|label|caption
//   QLabel       chip=true                            small pill label
//   QWidget      pane=background|surface              plain backgrounds
QString AppTheme::styleSheet(Brightness brightness, double s) {
  const AppColors& c = AppColors::of(brightness);
  QString q;
  q += QStringLiteral("QMainWindow, QStackedWidget#appNavigator > QWidget { background: %1; }\n").arg(rgba(c.background));
  q += QStringLiteral("QWidget { color: %1; font-size: %2px; }\n").arg(rgba(c.text)).arg(px(14, s));
  q += QStringLiteral("QWidget[pane=\"background\"] { background: %1; }\n").arg(rgba(c.background));
  q += QStringLiteral("QWidget[pane=\"surface\"] { background: %1; }\n").arg(rgba(c.surface));
  q += QStringLiteral("QLabel { background: transparent; }\n");
  q += QStringLiteral("QLabel[textStyle=\"headlineSmall\"] { font-size: %1px; font-weight: 700; }\n").arg(px(22, s));
  q += QStringLiteral("QLabel[textStyle=\"appBarTitle\"] { font-size: %1px; font-weight: 700; }\n").arg(px(20, s));
  q += QStringLiteral("QLabel[textStyle=\"titleMedium\"] { font-size: %1px; font-weight: 600; }\n").arg(px(16, s));
  q += QStringLiteral("QLabel[textStyle=\"bodySmall\"] { font-size: %1px; color: %2; }\n").arg(px(12, s)).arg(rgba(c.muted));
  q += QStringLiteral("QLabel[textStyle=\"muted\"] { color: %1; }\n").arg(rgba(c.muted));
  q += QStringLiteral("QLabel[textStyle=\"label\"] { font-size: %1px; font-weight: 600; }\n").arg(px(12, s));
  q += QStringLiteral("QLabel[textStyle=\"caption\"] { font-size: %1px; font-weight: 600; color: %2; }\n")
           .arg(px(11, s))
           .arg(rgba(c.muted));
  q += QStringLiteral("QLabel[chip=\"true\"] { background: %1; border: 1px solid %2; border-radius: %3px;"
                      " padding: 4px 8px; font-size: %4px; font-weight: 600; }\n")
           .arg(rgba(c.surface), rgba(c.cardBorder()))
           .arg(px(12, s))
           .arg(px(12, s));
  q += QStringLiteral("QFrame[card=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }\n")
           .arg(rgba(c.surface), rgba(c.cardBorder()));
  // Buttons
  q += QStringLiteral("QPushButton { border-radius: 10px; padding: 0 18px; }\n");
  q += QStringLiteral("QPushButton[variant=\"filled\"] { background: %1; color: %2; border: none; min-height: 54px;"
                      " font-size: %3px; font-weight: 700; }\n")
           .arg(rgba(c.filledButton()), rgba(c.background))
           .arg(px(16, s));
  q += QStringLiteral("QPushButton[variant=\"filled\"]:hover { background: %1; }\n").arg(rgba(c.filledButtonHover()));
  q += QStringLiteral("QPushButton[variant=\"filled\"]:pressed { background: %1; }\n").arg(rgba(c.filledButtonPressed()));
  q += QStringLiteral("QPushButton[variant=\"filled\"]:disabled { background: %1; color: %2; }\n")
           .arg(rgbaAt(c.muted, 0.25), rgba(c.muted));
  q += QStringLiteral("QPushButton[variant=\"outlined\"] { background: transparent; color: %1; border: 1px solid %2;"
                      " min-height: 50px; font-size: %3px; font-weight: 600; }\n")
           .arg(rgba(c.text), rgba(c.cardBorder()))
           .arg(px(14, s));
  q += QStringLiteral("QPushButton[variant=\"outlined\"]:hover { background: %1; }\n").arg(rgbaAt(c.accent, 0.08));
  q += QStringLiteral("QPushButton[variant=\"text\"] { background: transparent; color: %1; border: none;"
                      " font-weight: 600; min-height: 32px; padding: 0 8px; }\n")
           .arg(rgba(c.accent));
  q += QStringLiteral("QPushButton[variant=\"text\"]:hover { background: %1; }\n").arg(rgbaAt(c.accent, 0.10));
  q += QStringLiteral("QPushButton[variant=\"chip\"] { background: %1; border: 1px solid %2; border-radius: 14px;"
                      " padding: 4px 10px; font-size: %3px; font-weight: 600; color: %4; }\n")
           .arg(rgba(c.surface), rgba(c.cardBorder()))
           .arg(px(12, s))
           .arg(rgba(c.text));
  q += QStringLiteral("QPushButton[variant=\"chip\"]:checked { background: %1; border-color: %2; }\n")
           .arg(rgbaAt(c.accent, 0.20), rgba(c.accent));
  q += QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 8px; padding: 6px; }\n");
  q += QStringLiteral("QToolButton:hover { background: %1; }\n").arg(rgbaAt(c.muted, 0.15));
  // Focus: a style sheet turns off the style's focus frame, so without these
  // rules the keyboard's place is invisible. Thicker borders give back their
  // width in padding and height, so a focused button does not grow.
  q += QStringLiteral("QPushButton, QToolButton { outline: none; }\n");
  q += QStringLiteral("QPushButton[variant=\"filled\"]:focus { border: 2px solid %1; padding: 0 16px; min-height: 50px; }\n")
           .arg(rgbaAt(c.text, 0.65));
  q += QStringLiteral("QPushButton[variant=\"outlined\"]:focus { border: 2px solid %1; padding: 0 17px; min-height: 48px; }\n")
           .arg(rgba(c.accent));
  q += QStringLiteral("QPushButton[variant=\"text\"]:focus, QToolButton:focus { background: %1; }\n")
           .arg(rgbaAt(c.accent, 0.16));
  // A chip's accent border means "selected"; focus is a ring of its own,
  // in the text colour, whether the chip is selected or not.
  q += QStringLiteral("QPushButton[variant=\"chip\"]:focus { border: 2px solid %1; padding: 3px 9px; }\n")
           .arg(rgba(c.focusRing()));
  // Tabs
  q += QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 8px 16px; font-size: %2px;"
                      " font-weight: 500; border: none; border-bottom: 2px solid transparent; }\n")
           .arg(rgba(c.muted))
           .arg(px(14, s));
  q += QStringLiteral("QTabBar::tab:selected { color: %1; font-weight: 600; border-bottom: 2px solid %1; }\n")
           .arg(rgba(c.accent));
  q += QStringLiteral("QTabWidget::pane { border: none; }\n");
  // Inputs
  q += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QTextBrowser, QSpinBox, QComboBox { background: %1;"
                      " border: 1px solid %2; border-radius: 8px; padding: 6px; selection-background-color: %3;"
                      " selection-color: %4; }\n")
           .arg(rgba(c.surface), rgbaAt(c.muted, 0.20), rgba(c.accent), rgba(c.background));
  q += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus"
                      " { border: 1px solid %1; }\n")
           .arg(rgba(c.accent));
  // Scroll areas and bars: thin, quiet bars over the background.
  q += QStringLiteral("QScrollArea { background: transparent; border: none; }\n");
  q += QStringLiteral("QScrollArea > QWidget > QWidget { background: transparent; }\n");
  q += QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n");
  q += QStringLiteral("QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n");
  q += QStringLiteral("QScrollBar::handle { background: %1; border-radius: 3px; min-height: 24px; min-width: 24px; }\n")
           .arg(rgbaAt(c.muted, 0.45));
  q += QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n");
  q += QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n");
  // Check boxes and radio buttons: drawn by AppStyle (a rule here would
  // replace its tick with a plain filled square).
  q += QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px; }\n")
           .arg(rgba(c.surface), rgba(c.text), rgba(c.cardBorder()));
  q += QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 4px; }\n")
           .arg(rgba(c.surface), rgba(c.cardBorder()));
  q += QStringLiteral("QMenu::item { padding: 6px 18px; border-radius: 6px; }\n");
  q += QStringLiteral("QMenu::item:selected { background: %1; }\n").arg(rgbaAt(c.accent, 0.15));
  q += QStringLiteral("QMenuBar { background: %1; }\n").arg(rgba(c.background));
  q += QStringLiteral("QMenuBar::item:selected { background: %1; }\n").arg(rgbaAt(c.accent, 0.15));
  q += QStringLiteral("QDialog { background: %1; }\n").arg(rgba(c.background));
  return q;
}

void AppTheme::apply(QWidget* window, Brightness brightness, double textScale) {
  // Fusion (under AppStyle) draws the same on every desktop and follows the
  // palette fully; a style set on one widget does not reach its children,
  // so it is the application's.
  if (qobject_cast<AppStyle*>(QApplication::style()) == nullptr) QApplication::setStyle(new AppStyle);
  // Keys belong with the looks: every themed window takes Enter on a
  // focused button the same way.
  installButtonEnterKey();
  window->setProperty(kBrightnessProperty, brightness == Brightness::dark ? QStringLiteral("dark")
                                                                          : QStringLiteral("light"));
  window->setProperty(kTextScaleProperty, textScale);
  window->setPalette(palette(brightness));
  // Dialogs are windows of their own and take no palette from the window
  // that opens them, while its style sheet's text colour does reach them:
  // without the application's palette a dark window's file dialog shows
  // near-white text on a white list. Rich text takes its link colour from
  // here as well.
  QApplication::setPalette(palette(brightness));
  QFont base = font(TextStyle::bodyMedium, textScale);
  window->setFont(base);
  window->setStyleSheet(styleSheet(brightness, textScale));
}

}  // namespace pellorin
