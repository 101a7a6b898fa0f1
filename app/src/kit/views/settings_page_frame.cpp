/*
 * Lays a settings page out as a column: a bar with the back button, the title and an action row
 * (plus anything added below it), over a scroll area that takes the remaining height. centred
 * wraps the body and each widget added below the bar, capping it at maxWidth_ and centring it.
 * setBody swaps the scrolled content, and showEvent refreshes the back button each time the page
 * appears.
 */
#include "kit/views/settings_page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/navigator.h"
#include "kit/views/back_button.h"

namespace pellorin {

SettingsPageFrame::SettingsPageFrame(const QString& title, QWidget* parent, int maxWidth)
    : QWidget(parent), maxWidth_(maxWidth) {
  // WA_StyledBackground makes the style sheet paint this plain QWidget's background, which it
  // otherwise ignores.
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* barHost = new QWidget(this);
  bar_ = new QVBoxLayout(barHost);
  bar_->setContentsMargins(8, 8, 16, 8);
  auto* row = new QHBoxLayout;
  QToolButton* back = makeBackButton(barHost, this);
  back->setObjectName(QStringLiteral("backButton"));
  back_ = back;
  row->addWidget(back);
  auto* heading = new QLabel(title, barHost);
  heading->setObjectName(QStringLiteral("pageTitle"));
  heading->setProperty("textStyle", QStringLiteral("appBarTitle"));
  // Stretch 1 lets the title take the free width, which pushes actions_ to the right edge.
  row->addWidget(heading, 1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  row->addLayout(actions_);
  bar_->addLayout(row);
  column->addWidget(barHost);

  scroll_ = new QScrollArea(this);
  // A resizable widget gets the viewport's width, so the body's width cap and centring apply and
  // only the height scrolls.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll_, 1);
}

void SettingsPageFrame::showEvent(QShowEvent* event) {
  // Colours follow the window's theme, known only once the page is shown.
  auto* back = static_cast<QToolButton*>(back_);
  back->setIcon(backIcon(this));
  // Checked at each show, so a page placed under a navigator after construction still gets its
  // button.
  back->setVisible(Navigator::of(this) != nullptr);
  QWidget::showEvent(event);
}

void SettingsPageFrame::addAction(QWidget* action) { actions_->addWidget(action); }

// A box layout (rather than ResponsiveCenter) keeps height-for-width, so
// wrapped texts in the body get the lines they need.
QWidget* SettingsPageFrame::centred(QWidget* child) const {
  auto* host = new QWidget;
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  // The child (stretch 1, Expanding) grows up to maxWidth_, and the empty stretches on both sides
  // share the rest: at 1000 px and a 720 cap, about 140 each.
  row->addStretch(0);
  child->setMaximumWidth(maxWidth_);
  child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
  row->addWidget(child, 1);
  row->addStretch(0);
  return host;
}

void SettingsPageFrame::addBelowBar(QWidget* widget) {
  // Inset like the body's content, so the field lines up with the cards.
  auto* holder = new QWidget;
  auto* inset = new QVBoxLayout(holder);
  inset->setContentsMargins(20, 4, 12, 4);
  inset->addWidget(widget);
  bar_->addWidget(centred(holder));
}

void SettingsPageFrame::setBody(QWidget* body) {
  // takeWidget keeps setWidget from deleting the old host at once; deleteLater lets a call made
  // from a handler inside the old body return first.
  QWidget* old = scroll_->takeWidget();
  scroll_->setWidget(centred(body));
  if (old != nullptr) old->deleteLater();
  // body_ is the bare body, not the centring host that the scroll area holds.
  body_ = body;
}

}  // namespace pellorin
