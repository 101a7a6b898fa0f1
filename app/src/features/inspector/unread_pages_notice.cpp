/*
 * A framed warning bar that setNotice fills or hides in one call. It is hidden from construction
 * until a notice arrives, and text() reads back what the bar shows.
 */
#include "features/inspector/unread_pages_notice.h"

#include <QHBoxLayout>
#include <QLabel>

#include "kit/theme/app_colors.h"
#include "kit/views/themed_widgets.h"

namespace pellorin {

UnreadPagesNotice::UnreadPagesNotice(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("unreadPagesNotice"));
  const AppColors& c = appColors(parent);
  // Both colours come from the warning colour: a 12% fill and a 55% border, read from the parent
  // once.
  setStyleSheet(QStringLiteral("QFrame#unreadPagesNotice { background: %1; border: 1px solid %2; border-radius: 10px; }")
                    .arg(cssColor(AppColors::withOpacity(c.warning, 0.12)),
                         cssColor(AppColors::withOpacity(c.warning, 0.55))));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(glyphLabel(IconKind::info, c.warning, 18, this), 0, Qt::AlignTop);
  text_ = styledLabel({}, "bodySmall", this);
  text_->setObjectName(QStringLiteral("unreadPagesText"));
  text_->setWordWrap(true);
  // The text can be selected with the mouse so it can be copied.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(cssColor(c.text)));
  row->addWidget(text_, 1);
  setVisible(false);
}

// An empty optional clears the text and the accessible name and hides the bar. A present but empty
// string still shows it.
void UnreadPagesNotice::setNotice(const std::optional<QString>& notice) {
  text_->setText(notice.value_or(QString()));
  setAccessibleName(notice.value_or(QString()));
  setVisible(notice.has_value());
}

QString UnreadPagesNotice::text() const { return text_->text(); }

}  // namespace pellorin
