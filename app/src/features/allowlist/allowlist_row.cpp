/*
 * Builds one allowlist row and restyles it on request. The entry's kind comes from isDomainEntry
 * and is fixed once. Here it chooses the glyph and the label, and in sync it chooses the colours.
 * sync reads the window's colours on each call, so a later call picks up new ones.
 */
#include "features/allowlist/allowlist_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/settings/allowlist_entries.h"
#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icons.h"

namespace pellorin {

AllowlistRow::AllowlistRow(const QString& entry, QWidget* parent)
    : QWidget(parent), entry_(entry), domain_(isDomainEntry(entry)) {
  setObjectName(QStringLiteral("allowlistRow"));
  setProperty("entry", entry);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  divider_ = new QFrame(this);
  divider_->setFixedHeight(1);
  column->addWidget(divider_);

  auto* content = new QWidget(this);
  auto* h = new QHBoxLayout(content);
  h->setContentsMargins(8, 10, 0, 10);
  h->setSpacing(14);
  // sync rounds this label with an 18px radius, half its 36px side, which makes it a circle.
  icon_ = new QLabel(domain_ ? QStringLiteral("@") : QStringLiteral("⊘"), content);
  icon_->setFixedSize(36, 36);
  icon_->setAlignment(Qt::AlignCenter);
  h->addWidget(icon_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* value = new QLabel(entry, content);
  value->setObjectName(QStringLiteral("allowlistValue"));
  // Plain text, so markup characters in an entry show as typed.
  value->setTextFormat(Qt::PlainText);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(value);
  auto* kind = new QLabel(domain_ ? l10n().allowlistWholeDomain() : l10n().allowlistExactValue(), content);
  kind->setObjectName(QStringLiteral("allowlistKind"));
  kind->setProperty("textStyle", QStringLiteral("bodySmall"));
  texts->addWidget(kind);
  // Stretch 1 gives the text column the spare width and pushes the remove button to the right.
  h->addLayout(texts, 1);
  remove_ = new QToolButton(content);
  remove_->setObjectName(QStringLiteral("allowlistRemove"));
  remove_->setToolTip(l10n().allowlistRemove());
  remove_->setIconSize(QSize(20, 20));
  connect(remove_, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(entry_); });
  h->addWidget(remove_);
  column->addWidget(content);
}

void AllowlistRow::sync(bool first) {
  const AppColors& c = appColors(this);
  divider_->setVisible(!first);
  divider_->setStyleSheet(
      QStringLiteral("background: %1;").arg(AppColors::withOpacity(c.muted, 0.25).name(QColor::HexArgb)));
  // Domain entries take the accent colour and exact values the muted one; the background uses the
  // same colour at 12%.
  const QColor color = domain_ ? c.accent : c.muted;
  icon_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 18px; font-size: 17px;"
                                      " font-weight: 700; }")
                           .arg(color.name(), AppColors::withOpacity(color, 0.12).name(QColor::HexArgb)));
  remove_->setIcon(appIcon(IconKind::close, c.muted, 20));
}

}  // namespace pellorin
