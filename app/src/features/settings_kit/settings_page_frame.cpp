/*
 * Builds the shared settings page: a top bar with a back button, the page title and a row of
 * actions the caller adds, above a scroll area whose content is centred to a maximum width. The
 * constructor lays out these fixed parts once. addAction, addBelowBar and setBody fill them in
 * afterwards. showEvent recolours the back arrow and hides it when no Navigator encloses the page.
 * Widgets added below the bar share its vertical layout with the title row, so they stay outside
 * the scrolled area.
 */
#include "features/settings_kit/settings_page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/navigator.h"
#include "shell/theme/app_colors.h"
#include "shell/views/app_icons.h"
#include "shell/views/responsive_center.h"

namespace pellorin {

SettingsPageFrame::SettingsPageFrame(const QString& title, QWidget* parent, int maxWidth)
    : QWidget(parent), maxWidth_(maxWidth) {
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground);
  // The column has no margins or spacing, so the bar and the scroll area meet edge to edge.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* barHost = new QWidget(this);
  // bar_ is the bar's vertical layout, with the title row first; addBelowBar appends under it.
  bar_ = new QVBoxLayout(barHost);
  bar_->setContentsMargins(8, 8, 16, 8);
  auto* row = new QHBoxLayout;
  auto* back = new QToolButton(barHost);
  back->setObjectName(QStringLiteral("backButton"));
  back->setToolTip(QStringLiteral("Back"));
  back->setIconSize(QSize(22, 22));
  // The Navigator is looked up at click time, because the page may be built before it is placed
  // under one. With none, the click does nothing.
  connect(back, &QToolButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  });
  back_ = back;
  row->addWidget(back);
  auto* heading = new QLabel(title, barHost);
  heading->setObjectName(QStringLiteral("pageTitle"));
  heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
  // Stretch 1 lets the title take all spare width, which pushes the actions to the right edge.
  row->addWidget(heading, 1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  row->addLayout(actions_);
  bar_->addLayout(row);
  column->addWidget(barHost);

  scroll_ = new QScrollArea(this);
  // Resizable, so the centred body follows the viewport's width instead of keeping its own size
  // hint.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll_, 1);
}

void SettingsPageFrame::showEvent(QShowEvent* event) {
  // Colours follow the window's theme, known only once the page is shown.
  auto* back = static_cast<QToolButton*>(back_);
  back->setIcon(appIcon(IconKind::arrowBack, appColors(this).text, 22));
  // With no Navigator there is nothing to pop, so the button is hidden.
  back->setVisible(Navigator::of(this) != nullptr);
  QWidget::showEvent(event);
}

void SettingsPageFrame::addAction(QWidget* action) { actions_->addWidget(action); }

void SettingsPageFrame::addBelowBar(QWidget* widget) {
  // Unlike the body's wrapper, this one is parented to the page at once; the bar's layout places
  // it under the title row.
  auto* centred = new ResponsiveCenter(widget, maxWidth_, this);
  bar_->addWidget(centred);
}

// Each call replaces the whole scroll content. The previous wrapper is taken back and deleted
// later rather than at once, so code still running inside it is not destroyed under itself. body_
// keeps the caller's widget, not the wrapper.
void SettingsPageFrame::setBody(QWidget* body) {
  auto* centred = new ResponsiveCenter(body, maxWidth_);
  QWidget* old = scroll_->takeWidget();
  scroll_->setWidget(centred);
  if (old != nullptr) old->deleteLater();
  body_ = body;
}

}  // namespace pellorin
